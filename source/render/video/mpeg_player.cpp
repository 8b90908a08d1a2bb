/*
 * Steps a movie decoder by elapsed time and draws its picture as one quad, through a shader that
 * turns Y, Cb and Cr into colour. MpegPlayer_Create registers the callbacks with the player as
 * their user pointer, so a decode inside MpegPlayer_Update reaches OnMovieFrame, which fills the
 * player's three textures before DrawMovie samples them. The frame_uploaded flag links the two:
 * Update clears it and the callback sets it. The shader lives outside the players and is not
 * released with them.
 */
#include "render/video/mpeg_player.h"

#include "utils/logger/logger.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/ishader.h"
#include "zoru/itexture.h"

#include <algorithm>
#include <vector>

namespace render {

namespace {

// The benchmark's movie, relative to the working folder, and its step: one frame at 60 per second.
constexpr char kBenchmarkMovie[] = "intro.mpg";
constexpr float kBenchmarkStepSeconds = 1.0f / 60.0f;

// The device draws with the fixed attributes, so the quad's corners and coordinates come in as
// gl_Vertex and the first coordinate set.
constexpr const char* kMovieVertexShader =
    "#version 110\n"
    "varying vec2 tex_coord;\n"
    "void main() { tex_coord = gl_MultiTexCoord0.xy; gl_Position = ftransform(); }\n";
// The vector stands left of the matrix, so each group of four constants holds one output channel's
// weights for Y, Cb and Cr and its offset. Red is 1.16438 Y + 1.59603 Cr - 0.87079: a Y byte of 16
// with Cr at 128 gives about 0.003, near black, and a Y of 235 about 1.003.
constexpr const char* kMovieFragmentShader =
    "#version 110\n"
    "uniform sampler2D texture_y; uniform sampler2D texture_cb; uniform sampler2D texture_cr;\n"
    "varying vec2 tex_coord;\n"
    "mat4 rec601 = mat4( 1.16438, 0.00000, 1.59603, -0.87079, 1.16438, -0.39176, -0.81297, 0.52959,\n"
    "                    1.16438, 2.01723, 0.00000, -1.08139, 0, 0, 0, 1 );\n"
    "void main() { float y = texture2D( texture_y, tex_coord ).r; float cb = texture2D( texture_cb, "
    "tex_coord ).r;\n"
    "  float cr = texture2D( texture_cr, tex_coord ).r; gl_FragColor = vec4( y, cb, cr, 1.0 ) * rec601; }\n";

zoru::IShader* gMovieShader = nullptr;

void UploadMoviePlane(zoru::IGraphics* graphics, zoru::ITexture* texture, const mpeg::MpegPlane& plane,
                      int width, int height)
{
    // The texture's rows are the picture's width, laid out at the device's default 4-byte row
    // alignment; the plane's rows are whole macroblocks wide.
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    // A width of 322 gives a stride of 324. The buffer starts at zero, so the padding bytes and
    // any rows the plane lacks go up as zeros.
    std::vector<std::uint8_t> rows(stride * height);
    for (int y = 0; y < height && y < plane.height; ++y) {
        // The two sides advance by different widths: for a picture 322 wide the plane's rows are
        // 336 bytes apart and the buffer's 324, and the 14 bytes of macroblock filler are left
        // behind.
        std::copy(plane.data + static_cast<std::size_t>(y) * plane.width,
                  plane.data + static_cast<std::size_t>(y) * plane.width + std::min(width, plane.width),
                  rows.data() + static_cast<std::size_t>(y) * stride);
    }
    graphics->SetTextureData(texture, rows.data(), 0, 0, width, height);
}

// The planes are copied out before returning, because the frame belongs to the decoder, which
// reuses its memory for later pictures.
void OnMovieFrame(mpeg::MpegDecoder* /*decoder*/, const mpeg::MpegFrame* frame, void* user)
{
    auto* player = static_cast<MpegPlayer*>(user);
    if (player->frame_uploaded) {
        return;
    }
    UploadMoviePlane(player->graphics, player->texture_y, frame->y, player->width, player->height);
    // The halves round down for odd sizes, as they do where MpegPlayer_Create makes these
    // textures; the two places must agree.
    UploadMoviePlane(player->graphics, player->texture_cb, frame->cb, player->width / 2, player->height / 2);
    UploadMoviePlane(player->graphics, player->texture_cr, frame->cr, player->width / 2, player->height / 2);
    player->frame_uploaded = true;
}

// The intro's sound is its music event, which also paces the picture; the track is decoded only to keep
// the two streams' clocks together.
void OnMovieSamples(mpeg::MpegDecoder* /*decoder*/, const mpeg::MpegSamples* /*samples*/, void* /*user*/) {}

void DrawMovie(MpegPlayer* player)
{
    zoru::IGraphics* graphics = player->graphics;
    kuvo::math::CVector2<float> uv_min;
    kuvo::math::CVector2<float> uv_max;
    // The Y texture's coordinate range serves the chroma textures too, so the picture has to fill
    // the same share of each of the three.
    player->texture_y->GetUVCoords(&uv_min, &uv_max);
    const zoru::GraphicsVec2 size = graphics->GetInternalSize();
    const zoru::GraphicsVec2 coords[4] = {
        {uv_min.x, uv_min.y}, {uv_min.x, uv_max.y}, {uv_max.x, uv_min.y}, {uv_max.x, uv_max.y}};
    graphics->SetCurrentShader(gMovieShader);
    graphics->SetShaderParameter(gMovieShader, "texture_y", player->texture_y,
                                 zoru::TEXTURE_FILTERING_MODE::LINEAR);
    graphics->SetShaderParameter(gMovieShader, "texture_cb", player->texture_cb,
                                 zoru::TEXTURE_FILTERING_MODE::LINEAR);
    graphics->SetShaderParameter(gMovieShader, "texture_cr", player->texture_cr,
                                 zoru::TEXTURE_FILTERING_MODE::LINEAR);
    graphics->DrawQuad(zoru::GraphicsVec2(0.0f, 0.0f), size, coords);
    graphics->SetCurrentShader(nullptr);
}

} // namespace

MpegPlayer* MpegPlayer_Create(zoru::IGraphics* graphics, const std::string& path)
{
    mpeg::MpegDecoder* decoder = mpeg::MpegDecoder_CreateWithFilename(path);
    if (!decoder || !graphics) {
        logger_error << "MpegPlayer_Create - couldn't open '" << path << "'\n";
        mpeg::MpegDecoder_Destroy(decoder);
        return nullptr;
    }
    auto* player = new MpegPlayer();
    player->decoder = decoder;
    player->graphics = graphics;
    mpeg::MpegDecoder_SetVideoDecodeCallback(decoder, OnMovieFrame, player);
    mpeg::MpegDecoder_SetAudioDecodeCallback(decoder, OnMovieSamples, player);
    mpeg::MpegDecoder_SetLoop(decoder, false);
    mpeg::MpegDecoder_SetAudioEnabled(decoder, true, 0);
    player->width = mpeg::MpegDecoder_GetWidth(decoder);
    player->height = mpeg::MpegDecoder_GetHeight(decoder);
    // With no picture size the textures stay null. The player is still returned, and its first
    // update marks it done.
    if (player->width > 0 && player->height > 0) {
        player->texture_y =
            graphics->CreateTexture(player->width, player->height, zoru::TEXTURE_FORMAT::LUMINANCE);
        player->texture_cb =
            graphics->CreateTexture(player->width / 2, player->height / 2, zoru::TEXTURE_FORMAT::LUMINANCE);
        player->texture_cr =
            graphics->CreateTexture(player->width / 2, player->height / 2, zoru::TEXTURE_FORMAT::LUMINANCE);
    }
    if (!gMovieShader) {
        gMovieShader = graphics->CreateShader();
        graphics->InitShaderFromString(gMovieShader, kMovieVertexShader, kMovieFragmentShader);
    }
    return player;
}

void MpegPlayer_Update(MpegPlayer* player, float seconds)
{
    if (!player || player->done) {
        return;
    }
    player->frame_uploaded = false;
    if (!player->texture_y) {
        player->done = true;
        return;
    }
    mpeg::MpegDecoder_Decode(player->decoder, seconds);
    if (mpeg::MpegDecoder_HasEnded(player->decoder)) {
        player->done = true;
        return;
    }
    DrawMovie(player);
}

bool MpegPlayer_IsDone(const MpegPlayer* player)
{
    return !player || player->done;
}

void MpegPlayer_Destroy(MpegPlayer* player)
{
    if (!player) {
        return;
    }
    // The decoder goes first because its callbacks hold this player's pointer. The shader is left
    // in place for other players.
    mpeg::MpegDecoder_Destroy(player->decoder);
    for (zoru::ITexture* texture : {player->texture_y, player->texture_cb, player->texture_cr}) {
        if (texture) {
            player->graphics->ReleaseTexture(texture);
        }
    }
    delete player;
}

void MpegPlayer_Benchmark(zoru::IGraphics* graphics)
{
    MpegPlayer* player = MpegPlayer_Create(graphics, kBenchmarkMovie);
    if (!player) {
        return;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const double start = platform ? platform->GetTime() : 0.0;
    // Each pass advances the movie by a fixed step instead of measured time, so a ten-second movie
    // takes about 600 passes however fast the machine is.
    while (!MpegPlayer_IsDone(player)) {
        MpegPlayer_Update(player, kBenchmarkStepSeconds);
    }
    const double end = platform ? platform->GetTime() : 0.0;
    logger << "done  " << (end - start) << "\n";
    MpegPlayer_Destroy(player);
}

} // namespace render
