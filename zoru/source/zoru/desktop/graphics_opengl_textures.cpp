// GraphicsOpenGL: 2D and 3D textures, padding, alpha fixing, filtering and the deferred upload of textures
// made while the multithread lock is on.

#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"
#include "zoru/desktop/gl_object_tally.h"
#include "zoru/desktop/graphics_opengl.h"
#include "zoru/desktop/texture_opengl.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <cstdlib>
#include <epoxy/gl.h>
#include <iostream>

namespace zoru {

namespace {

// Downcasts an interface pointer to the class that holds the GL name. Null or another ITexture
// type fails the assertion, so a method that accepts null has to test for it before calling this.
TextureOpenGL* AsTexture(ITexture* itexture)
{
    auto* texture = dynamic_cast<TextureOpenGL*>(itexture);
    KUVO_ASSERT(dynamic_cast<TextureOpenGL*>(itexture));
    return texture;
}

// Makes a new GL name on each call and stores it in the texture, whose format and real size must
// already be set. It leaves the texture bound and sets wrapping but no filter. Both callers follow
// it with SetTextureFilteringMode, because OpenGL's default minifying filter expects mipmaps and
// only level 0 is uploaded here.
void UploadPixels(TextureOpenGL& texture, const std::uint8_t* pixels)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    ++GlObjects().textures_made;
    glBindTexture(GL_TEXTURE_2D, name);
    const GLenum format = ToGLFormat(texture.format);
    // Luminance rows are 1 byte per pixel and need not be 4-byte aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, texture.format == TEXTURE_FORMAT::LUMINANCE ? 1 : 4);
    // The buffer must hold real_width by real_height pixels, the padded size, not the size of the
    // picture inside it.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), texture.real_width, texture.real_height, 0,
                 format, GL_UNSIGNED_BYTE, pixels);
    // Back to OpenGL's default, since the setting is global and would affect later uploads of
    // other textures.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture.gl_texture = name;
}

} // namespace

// [SECTION] Creation

ITexture* GraphicsOpenGL::CreateTextureFromPixels(std::uint8_t* pixels, int width, int height,
                                                  TEXTURE_FORMAT format, bool store_raw_pixel_data)
{
    // Takes ownership of pixels, which must come from malloc or calloc because it ends in
    // std::free. The buffer is freed or handed to the texture on each path, so callers must not
    // touch it afterwards, even when the result is null.
    int real_width = width;
    int real_height = height;
    float u_max = 1.0f;
    float v_max = 1.0f;
    if (mSettings.textures_resize_to_power_of_two) {
        const int rw = static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(width)));
        const int rh = static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(height)));
        // Padding is needed as soon as one side is not a power of two. A 100 by 60 picture goes
        // into a 128 by 64 buffer, so u_max is 100/128 = 0.78125 and v_max is 60/64 = 0.9375.
        // Drawing up to those coordinates leaves the padding out.
        if (rw != width || rh != height) {
            std::uint8_t* padded = PadToPowerOfTwo(pixels, width, height, rw, rh, BytesPerPixel(format));
            // Freed before the null check so that the failure path releases it too.
            std::free(pixels);
            if (!padded) {
                return nullptr;
            }
            pixels = padded;
            real_width = rw;
            real_height = rh;
            u_max = static_cast<float>(width) / static_cast<float>(rw);
            v_max = static_cast<float>(height) / static_cast<float>(rh);
        }
    }

    auto* texture = new TextureOpenGL();
    texture->width = width;
    texture->height = height;
    texture->real_width = real_width;
    texture->real_height = real_height;
    texture->format = format;
    texture->filtering_mode = 0;
    // The same mode UploadPixels sets, so the field agrees with OpenGL, and a deferred upload
    // replays it unless it is changed in the meantime.
    texture->wrapping_mode = GL_CLAMP_TO_EDGE;
    texture->store_raw_pixel_data = store_raw_pixel_data;
    const bool deferred = GetMultithreadLock();
    // While the lock is on no OpenGL call is made. The texture keeps its pixels in raw_pixel_data
    // and waits in pending_textures with gl_texture not yet generated. The guard ends with this
    // block, which matters because SetTextureFilteringMode below locks the same non-recursive
    // mutex.
    if (deferred) {
        texture->raw_pixel_data = pixels;
        std::lock_guard<std::mutex> lock(pending_mutex);
        texture->pending_in = this;
        pending_textures.push_back(texture);
    } else {
        UploadPixels(*texture, pixels);
    }
    // Must come after the branch above: with the lock on, the setter asserts that the texture is
    // already queued, and with it off it needs the GL name made by UploadPixels.
    SetTextureFilteringMode(texture, GetDefaultTextureFilteringMode());
    // OpenGL has copied the pixels by now, so the buffer is kept only on request. A deferred
    // texture still needs it, and UploadPendingTextures makes this decision later.
    if (!deferred) {
        if (store_raw_pixel_data) {
            texture->raw_pixel_data = pixels;
        } else {
            std::free(pixels);
        }
    }
    texture->uv_x0 = 0.0f;
    texture->uv_y0 = 0.0f;
    texture->uv_x1 = u_max;
    texture->uv_y1 = v_max;
    return texture;
}

// Starts from zeroed pixels. Four bytes per pixel are allocated whatever the format, so an 8 by 8
// luminance texture gets 256 bytes and uses 64. The buffer is not kept after the upload.
ITexture* GraphicsOpenGL::CreateTexture(int width, int height, TEXTURE_FORMAT format)
{
    auto* pixels = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(width) * height, 4));
    if (!pixels) {
        return nullptr;
    }
    return CreateTextureFromPixels(pixels, width, height, format, false);
}

// A shallow copy that makes no OpenGL call: the clone refers to the same GL texture and the same
// raw pixel buffer as the source. The filename and pending_in are not carried over.
ITexture* GraphicsOpenGL::CloneTexture(ITexture* iother)
{
    TextureOpenGL* other = AsTexture(iother);
    auto* clone = new TextureOpenGL();
    clone->gl_texture = other->gl_texture;
    clone->store_raw_pixel_data = other->store_raw_pixel_data;
    clone->width = other->width;
    clone->height = other->height;
    clone->external_scale_x = other->external_scale_x;
    clone->external_scale_y = other->external_scale_y;
    clone->real_width = other->real_width;
    clone->real_height = other->real_height;
    clone->raw_pixel_data = other->raw_pixel_data;
    clone->filtering_mode = other->filtering_mode;
    clone->wrapping_mode = other->wrapping_mode;
    clone->format = other->format;
    clone->uv_x0 = other->uv_x0;
    clone->uv_y0 = other->uv_y0;
    clone->uv_x1 = other->uv_x1;
    clone->uv_y1 = other->uv_y1;
    return clone;
}

// Replaces a rectangle of an existing texture at once, without looking at the multithread lock, so
// it must run where OpenGL calls are allowed. The bounds are inclusive of the edge: with a data
// width of 128, x = 96 and w = 32 pass, and w = 33 asserts.
void GraphicsOpenGL::SetTextureData(ITexture* itexture, const std::uint8_t* pixels, int x, int y, int w,
                                    int h)
{
    TextureOpenGL* texture = AsTexture(itexture);
    KUVO_ASSERT(x >= 0);
    KUVO_ASSERT(y >= 0);
    KUVO_ASSERT(x + w <= texture->GetDataWidth());
    KUVO_ASSERT(y + h <= texture->GetDataHeight());
    const GLenum format = ToGLFormat(texture->format);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->gl_texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format, GL_UNSIGNED_BYTE, pixels);
    glDisable(GL_TEXTURE_2D);
}

void GraphicsOpenGL::SetTextureData(ITexture* texture, const std::uint8_t* pixels)
{
    SetTextureData(texture, pixels, 0, 0, texture->GetWidth(), texture->GetHeight());
}

ITexture* GraphicsOpenGL::LoadTexture(const std::string& filename, bool store_raw_pixel_data)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // Grey with alpha has no texture format of its own: it is expanded to RGBA like a 3-channel file.
    std::uint8_t* pixels =
        DecodeTextureImageFile(*GetImageFileSystem(), filename, &width, &height, &channels);
    if (!pixels) {
        std::cout << "Couldn't load image: " << filename << "\n";
        return nullptr;
    }
    // Only one-channel files stay luminance; two, three and four channels all end up as RGBA.
    const TEXTURE_FORMAT format = channels == 1 ? TEXTURE_FORMAT::LUMINANCE : TEXTURE_FORMAT::RGBA;
    // Limited to files that store four channels. It has to happen before the texture is created,
    // because that call takes the buffer over and may pad, upload and free it.
    if (mSettings.textures_fix_alpha_channel && channels == 4) {
        FixAlphaChannel(pixels, width, height, 4);
    }
    ITexture* texture = CreateTextureFromPixels(pixels, width, height, format, store_raw_pixel_data);
    // Nothing to free here: CreateTextureFromPixels has already released the pixels when it
    // returns null.
    if (!texture) {
        std::cout << "Couldn't load image: " << filename << "\n";
        return nullptr;
    }
    texture->filename = filename;
    return texture;
}

ITexture* GraphicsOpenGL::LoadTexture(const std::string& filename)
{
    return LoadTexture(filename, false);
}

// Releases the GL texture but does not delete the C++ object.
void GraphicsOpenGL::DestroyTexture(ITexture* itexture)
{
    TextureOpenGL* texture = AsTexture(itexture);
    // Leaves the queue first, so that UploadPendingTextures cannot reach this object later.
    // ForgetPendingTexture takes pending_mutex itself and therefore has to run outside the guard
    // below.
    if (texture->pending_in) {
        ForgetPendingTexture(texture);
    }
    // With the lock on, the name is only queued and UploadPendingTextures deletes it. A name of 0
    // means nothing was uploaded, so there is nothing to delete.
    if (texture->gl_texture != 0 && GetMultithreadLock()) {
        std::lock_guard<std::mutex> lock(pending_mutex);
        pending_deletions.push_back(texture->gl_texture);
    } else if (texture->gl_texture != 0) {
        glDeleteTextures(1, &texture->gl_texture);
        ++GlObjects().textures_deleted;
    }
    // The name may be handed out again; the object must not keep drawing with it.
    texture->gl_texture = 0;
}

// [SECTION] Filtering and wrapping

void GraphicsOpenGL::SetTextureFilteringMode(ITexture* itexture, TEXTURE_FILTERING_MODE mode)
{
    if (!itexture) {
        return;
    }
    TextureOpenGL* texture = AsTexture(itexture);
    // With the lock on, the mode is only recorded, and UploadPendingTextures applies it. The
    // texture has to be waiting in the queue: for one already uploaded, nothing would ever pass
    // the recorded mode on to OpenGL. UNDEFINED is accepted on this path and becomes the default
    // mode at upload.
    if (GetMultithreadLock()) {
        texture->filtering_mode = static_cast<int>(mode);
        std::lock_guard<std::mutex> lock(pending_mutex);
        const bool found =
            std::find(pending_textures.begin(), pending_textures.end(), texture) != pending_textures.end();
        KUVO_ASSERT(found);
        return;
    }
    KUVO_ASSERT(mode != TEXTURE_FILTERING_MODE::UNDEFINED);
    // Skips the GL calls when the mode is unchanged, so filtering_mode must reflect what OpenGL
    // really has. Code that gives a texture a new GL name has to reset the field first.
    if (static_cast<int>(mode) == texture->filtering_mode) {
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->gl_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, ToGLFilter(mode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, ToGLFilter(mode));
    glBindTexture(GL_TEXTURE_2D, 0);
    texture->filtering_mode = static_cast<int>(mode);
}

// Follows the same split as the filtering setter, with mode being a raw OpenGL value. There is no
// unchanged check, so each call with the lock off reaches OpenGL, and UploadPendingTextures can
// pass the stored mode straight back in.
void GraphicsOpenGL::SetTextureWrappingMode(ITexture* itexture, int mode)
{
    TextureOpenGL* texture = AsTexture(itexture);
    if (GetMultithreadLock()) {
        texture->wrapping_mode = mode;
        std::lock_guard<std::mutex> lock(pending_mutex);
        const bool found =
            std::find(pending_textures.begin(), pending_textures.end(), texture) != pending_textures.end();
        KUVO_ASSERT(found);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->gl_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// [SECTION] Deferred upload

bool GraphicsOpenGL::UploadPendingTextures()
{
    // The mutex is held for the whole pass, and the two setters called below lock it again when
    // the multithread lock is on. With a std::mutex that would deadlock, hence the assertion. The
    // pass makes OpenGL calls, so it belongs on the thread that owns the context.
    KUVO_ASSERT(GetMultithreadLock() == false);
    std::lock_guard<std::mutex> lock(pending_mutex);
    for (TextureOpenGL* texture : pending_textures) {
        UploadPixels(*texture, texture->raw_pixel_data);
        texture->pending_in = nullptr;
        const auto filtering = static_cast<TEXTURE_FILTERING_MODE>(texture->filtering_mode);
        // No filter has been set on the new GL name yet. Without this reset the setter would find
        // its mode already stored and return early.
        texture->filtering_mode = -1;
        // Lock is off here, so these make the OpenGL calls; filtering needs a defined mode.
        SetTextureFilteringMode(texture, filtering == TEXTURE_FILTERING_MODE::UNDEFINED
                                             ? GetDefaultTextureFilteringMode()
                                             : filtering);
        SetTextureWrappingMode(texture, texture->wrapping_mode);
        // OpenGL has its own copy now, so the buffer that carried the pixels through the wait can
        // go.
        if (!texture->store_raw_pixel_data) {
            texture->DeleteRawPixelData();
        }
    }
    pending_textures.clear();
    // Names queued by DestroyTexture while the lock was on.
    for (GLuint name : pending_deletions) {
        glDeleteTextures(1, &name);
        ++GlObjects().textures_deleted;
    }
    pending_deletions.clear();
    return false;
}

// Does nothing to the queue if the texture is not in it. The caller must not hold pending_mutex.
void GraphicsOpenGL::ForgetPendingTexture(TextureOpenGL* texture)
{
    std::lock_guard<std::mutex> lock(pending_mutex);
    pending_textures.remove(texture);
    texture->pending_in = nullptr;
}

// Exchanges two objects' places in one pass: a, c, b becomes b, c, a. If only a is queued, b takes
// its place and will receive the upload. The else keeps an entry just changed to b from being
// turned back into a. The pending_in fields are left as they are.
void GraphicsOpenGL::SwapPendingTextures(TextureOpenGL* a, TextureOpenGL* b)
{
    std::lock_guard<std::mutex> lock(pending_mutex);
    for (TextureOpenGL*& entry : pending_textures) {
        if (entry == a) {
            entry = b;
        } else if (entry == b) {
            entry = a;
        }
    }
}

std::size_t GraphicsOpenGL::GetPendingTextureCount()
{
    std::lock_guard<std::mutex> lock(pending_mutex);
    return pending_textures.size();
}

// [SECTION] 3D textures

ITexture3d* GraphicsOpenGL::LoadTexture3d(const std::string& filename)
{
    int width = 0;
    int height = 0;
    FileSystem& files = *GetImageFileSystem();
    // A missing file gives null without a message, unlike the failures below.
    if (!files.DoesExist(filename)) {
        return nullptr;
    }
    std::uint8_t* pixels = DecodeImageFile(files, filename, &width, &height, nullptr, 4);
    if (!pixels) {
        std::cout << "Error: 3d texture image loading failed. Loaded data is NULL: " << filename << "\n";
        return nullptr;
    }
    if (width != height) {
        std::cout << "Error: 3d texture image is not square: " << filename << "\n";
        std::free(pixels);
        return nullptr;
    }
    // The square image must hold exactly a cube of texels. With a side of n*n*n it holds n^6 of
    // them, which is a cube of side n*n. A side of 512 gives edge 8 and depth 64, and 64^3 =
    // 512*512 = 262144. A side of 500 also stops at edge 8, but 512 > 500 rejects it.
    int edge = 1;
    while (edge * edge * edge < width) {
        ++edge;
    }
    if (edge * edge * edge > width) {
        std::cout << "Error: 3d texture image has invalid size: " << filename << "\n";
        std::free(pixels);
        return nullptr;
    }
    const int depth = edge * edge;
    if (mSettings.textures_fix_alpha_channel) {
        FixAlphaChannel(pixels, width, width, 4);
    }
    // This upload is not deferred under the multithread lock, so it must run where OpenGL calls
    // are allowed.
    GLuint name = 0;
    glEnable(GL_TEXTURE_3D);
    glGenTextures(1, &name);
    ++GlObjects().textures_made;
    glBindTexture(GL_TEXTURE_3D, name);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Texels are taken in file order without rearranging: for a 512 image, each 64 by 64 slice is
    // 8 full rows of the picture, not a 64 by 64 tile.
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, depth, depth, depth, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_3D, 0);
    glDisable(GL_TEXTURE_3D);
    std::free(pixels);

    auto* texture = new Texture3dOpenGL();
    texture->gl_texture = name;
    texture->width = depth;
    texture->height = depth;
    texture->depth = depth;
    texture->filename = filename;
    return texture;
}

// Null is ignored. The GL texture is deleted at once, whatever the multithread lock says, and the
// C++ object is left to its owner.
void GraphicsOpenGL::DestroyTexture3d(ITexture3d* itexture)
{
    if (!itexture) {
        return;
    }
    auto* texture = dynamic_cast<Texture3dOpenGL*>(itexture);
    KUVO_ASSERT(dynamic_cast<Texture3dOpenGL*>(itexture));
    glDeleteTextures(1, &texture->gl_texture);
    ++GlObjects().textures_deleted;
}

} // namespace zoru
