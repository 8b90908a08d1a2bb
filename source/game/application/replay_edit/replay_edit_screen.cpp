/*
 * Runs the clip editor one game frame at a time and feeds the GIF writer from it. StepReplayEditor
 * keeps the one open state in gOpenState and passes it to ReplayEditScreen, which draws the export
 * screen while a job exists and otherwise the controls, the strip and the preview. That order
 * carries data: the controls note the hovered size that the preview outlines, and the strip
 * returns the hovered frame that the preview shows. Choices go into the model, and the export
 * reads clip, box and divisor back from it. The recorder is paused when the state is created,
 * because the state works on the recorder's own textures.
 */
#include "game/application/replay_edit/replay_edit_screen.h"

#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/game_pause.h"
#include "game/application/game_state/screen_hooks.h"
#include "game/application/replay_edit/replay_edit_model.h"
#include "game/application/replay_edit/replay_edit_strip.h"
#include "game/application/world/game_world.h"
#include "persistence/selkor_app_config.h"
#include "render/capture/capture_files.h"
#include "render/capture/capture_names.h"
#include "render/capture/gif_export.h"
#include "render/post_fx.h"
#include "render/replay_frame_sprite.h"
#include "ui/imgui_context.h"
#include "utils/logger/logger.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/irender_texture.h"
#include "zoru/itexture.h"
#include "zoru/keyboard.h"

#include <cmath>
#include <memory>
#include <vector>

namespace replay_edit {

namespace {

constexpr int kEditorPriority = 70;
constexpr int kEnterScancode = 40;
constexpr int kEscapeScancode = 41;
// At 3 hundredths a frame stays up for 0.03 s, so the GIF plays at about 33 frames per second.
constexpr int kGifDelay = 3; // hundredths of a second
constexpr char kGifFolder[] = "??REC/screenshots_animated/";
constexpr char kOverlayImage[] = "data/ui_gfx/replay_edit/crop_box_colors.png";
constexpr float kThumbScale = 1.0f;
constexpr float kExportScale = 12.0f;
constexpr float kPreviewScale = 24.0f;
const kuvo::CColorFloat kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const kuvo::CColorFloat kSelected{1.0f, 1.0f, 0.5f, 1.0f};

// Widget ids must not collide within the GUI. The export text counts up from 611 for its three
// lines, size buttons add their index to 700, and thumbnails add their frame index to 1000. The
// thumbnails come last because their range grows with the recording; the size buttons have room
// for 300 entries before they would run into it.
enum ReplayEditId : uint64_t {
    kReturnId = 601,
    kTitleId,
    kSaveId,
    kOpenFolderId,
    kSizeLabelId,
    kFullId,
    kScaleId,
    kOutputId,
    kHintId,
    kPreviewId,
    kExportTextId,
    kSizeButtonsId = 700,
    kThumbnailsId = 1000,
};

// Set by RaiseReplayEditorBack and taken by the next ReplayEditScreen call, which clears it, so
// one back action has one effect.
bool gBackRaised = false;
// Owned here between frames; null while no editor state exists. CloseEditor deletes the object, so
// this pointer has to be overwritten right after a close.
ReplayEditState* gOpenState = nullptr;
// Lives outside the editor state so the result can still be read after the editor has closed. Its
// path also names the file for every step of a running export.
ReplayExportResult gLastExport;

} // namespace

struct ReplayEditState
{
    // Borrowed from the recorder and not freed here. Entry i here, entry i of sprites and frame i
    // of the model all mean the same recorded frame.
    std::vector<zoru::IRenderTexture*> frames;
    std::vector<std::unique_ptr<render::ReplayFrameSprite>> sprites;
    std::unique_ptr<ReplayEditModel> model;
    // A single blank means no hint. The text is written after the hint line has been drawn, so it
    // shows one frame later.
    std::string hint = " ";
    ImGuiContext gui{kEditorPriority, "Replay edit gui"};
    // Non-null while an export runs; this pointer alone decides which of the two screens is drawn.
    render::GifExportJob* job = nullptr;
    // Index into GetReplayGifSizes of the size button under the pointer, or -1; worked out afresh
    // each time the controls are drawn.
    int hovered_size = -1;

    // Covers an editor that is closed in the middle of an export. The body runs before the members
    // are destroyed, so the job is cancelled while the frame list and sprites still exist.
    ~ReplayEditState() { render::CancelGif(job); }
};

namespace {

// Null when there is no world. It is looked up anew on each use instead of being kept in the
// state, and callers must handle the null.
render::PostFx* EditorPostFx()
{
    GameWorld* world = GetGameWorld();
    return world ? world->GetPostFx() : nullptr;
}

bool KeyJustDown(int key)
{
    zoru::Keyboard* keyboard = zoru::IPlatform::Instance()->GetKeyboard();
    return keyboard && keyboard->IsKeyJustDown(key);
}

ReplayEditState* CreateEditorState()
{
    auto* state = new ReplayEditState();
    if (render::PostFx* post_fx = EditorPostFx()) {
        // Recording stops before the frame list is fetched, so the list is not taken from a
        // recorder that is still adding frames.
        post_fx->SetRecordingPaused(true);
        post_fx->GetRecordedFrames(state->frames);
    }
    // The loop leaves the size of the last frame here, which stands for the whole recording. With
    // no frames the model is built with a count and a size of 0.
    int width = 0;
    int height = 0;
    for (zoru::IRenderTexture* frame : state->frames) {
        state->sprites.push_back(std::make_unique<render::ReplayFrameSprite>(frame->GetTexture()));
        width = frame->GetTexture()->GetDataWidth();
        height = frame->GetTexture()->GetDataHeight();
    }
    state->model = std::make_unique<ReplayEditModel>(static_cast<int>(state->frames.size()), width, height);
    return state;
}

// Draws one recorded frame as a GUI image with a thin border. With no sprites it returns at once
// and leaves `result` as the caller initialised it, so callers pass a default-constructed result.
void DrawFrameSprite(ImGuiContext& gui, ReplayEditState& state, unsigned int frame, float x, float y,
                     float scale, uint32_t flags, uint64_t id, ImGuiWidgetResult* result)
{
    if (state.sprites.empty()) {
        return;
    }
    // The export screen asks for clip start plus frames done, which is one past the clip once all
    // are done. With 100 sprites and a clip ending at 99, the request for 100 becomes 99.
    frame = std::min<unsigned int>(frame, static_cast<unsigned int>(state.sprites.size() - 1));
    const ImGuiWidgetResult drawn = gui.ImageSprite(
        id, x, y, render::ReplayFrameSprite::kUnitWidth, render::ReplayFrameSprite::kUnitHeight,
        state.sprites[frame].get(), 1.0f, 0.0f, scale, flags, 0.0f);
    // Starts one unit up and left of the image and is two units larger each way, which leaves a
    // one-unit rim on all four sides.
    gui.Impl().DrawRect(drawn.x - 1.0f, drawn.y - 1.0f, drawn.w + 2.0f, drawn.h + 2.0f, kOverlayImage, 0.3f,
                        0.5f);
    if (result) {
        *result = drawn;
    }
}

// [SECTION] Export screen

void StartExport(ReplayEditState& state)
{
    const ReplayEditModel& model = *state.model;
    // The model's clip end is inclusive while an iterator range excludes its end, hence the + 1.
    // Start 10 and end 19 give frames 10 to 19, ten in all.
    std::vector<zoru::IRenderTexture*> clip(state.frames.begin() + model.GetClipStart(),
                                            state.frames.begin() + model.GetClipEnd() + 1);
    const std::string path = MakeReplayGifPath();
    render::GifProgress progress;
    // A null job asks for a new export; the returned job is handed back in by StepExport on each
    // later frame. The controls finish drawing this frame, and the progress screen takes over on
    // the next.
    state.job = render::SaveGif(nullptr, zoru::IPlatform::Instance()->GetGraphics(), path, clip, kGifDelay,
                                model.GetDivisor(), model.GetExportBox(), &progress);
    gLastExport = {path, progress.finished && progress.succeeded};
}

// One more frame of the running export; the progress it reached.
render::GifProgress StepExport(ReplayEditState& state)
{
    const ReplayEditModel& model = *state.model;
    std::vector<zoru::IRenderTexture*> clip(state.frames.begin() + model.GetClipStart(),
                                            state.frames.begin() + model.GetClipEnd() + 1);
    render::GifProgress progress = state.job->GetProgress();
    // Reuses the path stored at the start, since MakeReplayGifPath contains the clock and the
    // frame number and would name another file now. The returned pointer replaces the old job, and
    // once it is null ReplayEditScreen goes back to the editor.
    state.job = render::SaveGif(state.job, zoru::IPlatform::Instance()->GetGraphics(), gLastExport.path, clip,
                                kGifDelay, model.GetDivisor(), model.GetExportBox(), &progress);
    if (progress.finished) {
        // The result stays false until the writer reports a successful finish, so a reader never
        // takes a half-written file for a saved one.
        gLastExport.written = progress.succeeded;
        logger << (progress.succeeded ? "Saved the gif " : "Could not save the gif ") << gLastExport.path
               << "\n";
    }
    return progress;
}

void DrawExportScreen(ReplayEditState& state, bool back)
{
    ImGuiContext& gui = state.gui;
    // The export advances before anything is drawn, so the picture, the counter and the percentage
    // all describe the step just made.
    const render::GifProgress progress = StepExport(state);
    const GuiVec2 at = gui.GetPositionFromPercent(0, 2, 50.0f, 33.0f);
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, at.x, at.y, 4.0f, 4.0f);
    DrawFrameSprite(gui, state, state.model->GetClipStart() + progress.frames_done, 0.0f, 0.0f, kExportScale,
                    ImGuiFlags::kCentreX | ImGuiFlags::kNotClickable, kPreviewId, nullptr);
    const double fraction =
        progress.frames_total > 0 ? static_cast<double>(progress.frames_done) / progress.frames_total : 0.0;
    // Assumes the remaining frames take as long as those done. At 25% after 5 s the whole is 5 /
    // 0.25 = 20 s, of which 0.75 remain: 15 s. At fraction 0 the estimate is 0, which avoids a
    // division by zero.
    const double remaining = fraction > 0.0 ? progress.elapsed / fraction * (1.0 - fraction) : 0.0;
    const std::string cancel = IsAnyGamepadConnected() ? "[Start]" : "[ESC]";
    const std::string lines[] = {"Writing gif - please wait - press " + cancel + " to cancel",
                                 "Frame " + std::to_string(progress.frames_done) + " / " +
                                     std::to_string(progress.frames_total) + " - " +
                                     std::to_string(static_cast<int>(fraction * 100.0)) + "%",
                                 FloatToFixedString(remaining, 1) + " s remaining"};
    uint64_t id = kExportTextId;
    for (const std::string& line : lines) {
        gui.Text(id++, 0.0f, 0.0f, line, ImGuiFlags::kCentreX, 0.0f, 1.0f, ImGuiFontRef{}, kWhite);
    }
    gui.LayoutEnd();
    // The job is tested again because the step above may have ended it; a cancel on that same
    // frame then finds nothing to cancel and leaves the recorded result alone.
    if (state.job && (back || KeyJustDown(kEscapeScancode))) {
        logger << "Cancelled the gif " << gLastExport.path << "\n";
        render::CancelGif(state.job);
        // Without this the next frame would step a cancelled job, and the state's destructor would
        // cancel it a second time.
        state.job = nullptr;
        gLastExport.written = false;
    }
}

// [SECTION] Editor

bool DrawControls(ReplayEditState& state, bool back)
{
    ImGuiContext& gui = state.gui;
    ReplayEditModel& model = *state.model;
    const bool gamepad = IsAnyGamepadConnected();
    // Placed on its own at the bottom of the screen, ahead of the layout below. The early return
    // therefore leaves no layout open.
    const GuiVec2 bottom = gui.GetPositionFromPercent(0, 3, 1.0f, 4.0f);
    const bool returned = gui.Button(kReturnId, bottom.x, bottom.y - 10.0f,
                                     gamepad ? "Return to game [Start]" : "Return to game [ESC]", 0u, 0.0f,
                                     1.0f, ImGuiFontRef{}, kWhite)
                              .clicked;
    if (returned || back) {
        return true;
    }
    const GuiVec2 top = gui.GetPositionFromPercent(0, 2, 1.0f, 2.0f);
    // This layout is still open when the function returns false: the strip and the preview are
    // placed in it, and ReplayEditScreen ends it after them.
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, top.x, top.y, 4.0f, 4.0f);
    gui.Text(kTitleId, 0.0f, 0.0f,
             gamepad
                 ? "REPLAY CLIP EDITOR (experimental) - [A] - start clip on hovered frame. [B] - end clip on "
                   "hovered frame."
                 : "REPLAY CLIP EDITOR (experimental) - Right/Left click on frames to set clip start and end "
                   "points.",
             0u, 0.0f, 1.0f, ImGuiFontRef{}, kWhite);
    if (gui.Button(kSaveId, 0.0f, 0.0f, "Save as Gif [ENTER]", 0u, 0.0f, 1.0f, ImGuiFontRef{}, kWhite)
            .clicked ||
        KeyJustDown(kEnterScancode)) {
        StartExport(state);
    }
    if (gui.Button(kOpenFolderId, 0.0f, 0.0f, "Open gif directory", 0u, 0.0f, 1.0f, ImGuiFontRef{}, kWhite)
            .clicked) {
        render::OpenFolderInShell(kGifFolder);
    }
    gui.LayoutBegin(ImGuiLayoutKind::kHorizontal, 0.0f, 0.0f, 4.0f, 0.0f);
    gui.Text(kSizeLabelId, 0.0f, 0.0f, "Size: ", 0u, 0.0f, 1.0f, ImGuiFontRef{}, kWhite);
    if (gui.Button(kFullId, 0.0f, 0.0f, "Full", 0u, 0.0f, 1.0f, ImGuiFontRef{},
                   model.GetSizeOption() < 0 ? kSelected : kWhite)
            .clicked) {
        model.SelectFull();
    }
    state.hovered_size = -1;
    const std::vector<GifSize>& sizes = GetReplayGifSizes();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // A size that does not fit the recorded frame gets no button, but i still counts it, so
        // ids and size options keep matching the full list.
        if (!model.SizeFits(sizes[i])) {
            continue;
        }
        const std::string label = std::to_string(sizes[i].width) + "x" + std::to_string(sizes[i].height);
        const ImGuiWidgetResult button =
            gui.Button(kSizeButtonsId + i, 0.0f, 0.0f, label, 0u, 0.0f, 1.0f, ImGuiFontRef{},
                       model.GetSizeOption() == static_cast<int>(i) ? kSelected : kWhite);
        if (button.clicked) {
            model.SelectSize(static_cast<int>(i));
        }
        if (button.hovered) {
            state.hovered_size = static_cast<int>(i);
        }
    }
    gui.LayoutEnd();
    // The divisor is 1 or 2, so the label reads 100% or 50%.
    if (gui.Button(kScaleId, 0.0f, 0.0f, "Output scale: " + std::to_string(100 / model.GetDivisor()) + "%",
                   0u, 0.0f, 1.0f, ImGuiFontRef{}, kWhite)
            .clicked) {
        model.ToggleOutputScale();
    }
    gui.Text(kOutputId, 0.0f, 0.0f, model.GetOutputLine(), 0u, 0.0f, 1.0f, ImGuiFontRef{}, kWhite);
    gui.Text(kHintId, 0.0f, 0.0f, state.hint, 0u, 0.0f, 1.0f, ImGuiFontRef{}, kWhite);
    // Cleared once drawn, so a hint disappears as soon as neither the strip nor the preview writes
    // it again.
    state.hint = " ";
    return false;
}

// The strip of thumbnails; the hovered frame, or -1.
int DrawStrip(ReplayEditState& state)
{
    ImGuiContext& gui = state.gui;
    ReplayEditModel& model = *state.model;
    const bool gamepad = IsAnyGamepadConnected();
    const GuiVec2 screen = gui.GetVirtualScreenSize();
    // Two thumbnail widths are kept free: a screen 12.5 thumbnails wide gives floor(10.5) = 10.
    const int fit = static_cast<int>(std::floor(screen.x / render::ReplayFrameSprite::kUnitWidth - 2.0f));
    const int step = model.GetStripStep(fit);
    gui.LayoutBegin(ImGuiLayoutKind::kHorizontal, 0.0f, 0.0f, 0.0f, 0.0f);
    int hovered = -1;
    // Only every step-th frame gets a thumbnail, so with a step of 3 the clip can start or end on
    // frames 0, 3, 6 and so on. The step has to be at least 1 for the loop to advance.
    for (int i = 0; i < model.GetFrameCount(); i += step) {
        ImGuiWidgetResult thumb;
        DrawFrameSprite(gui, state, static_cast<unsigned int>(i), 0.0f, 0.0f, kThumbScale, 0u,
                        kThumbnailsId + static_cast<uint64_t>(i), &thumb);
        // Both ends count as inside the clip. This is read before the input below is applied, so a
        // click changes the markers on the next frame.
        const bool in_clip = static_cast<unsigned int>(i) >= model.GetClipStart() &&
                             static_cast<unsigned int>(i) <= model.GetClipEnd();
        DrawThumbnailMarkers(gui, thumb, in_clip, kOverlayImage);
        if (!ApplyThumbnailInput(gui, model, static_cast<unsigned int>(i),
                                 kThumbnailsId + static_cast<uint64_t>(i), thumb)) {
            continue;
        }
        // The index counts from 0 while the hint shows it from 1, so index 0 reads as frame 1.
        hovered = i;
        state.hint =
            std::string(gamepad ? "[A] - start clip on hovered frame. "
                                : "Left click - start clip on hovered frame. ") +
            (gamepad ? "[B] - end clip on hovered frame. " : "Right click - end clip on hovered frame.") +
            " Frame = " + std::to_string(i + 1);
    }
    gui.LayoutEnd();
    return hovered;
}

// Maps corners given as fractions of the frame onto the drawn preview. With the preview at x 100
// and 200 wide, x1 = 0.25 and x2 = 0.75 give a box from 150 that is 100 wide.
void DrawBox(ImGuiContext& gui, const ImGuiWidgetResult& preview, float x1, float y1, float x2, float y2,
             float alpha)
{
    gui.Impl().DrawRect(preview.x + x1 * preview.w, preview.y + y1 * preview.h, (x2 - x1) * preview.w,
                        (y2 - y1) * preview.h, kOverlayImage, alpha, 0.3f);
}

void DrawPreview(ReplayEditState& state, int hovered)
{
    ImGuiContext& gui = state.gui;
    ReplayEditModel& model = *state.model;
    ImGuiWidgetResult preview;
    // A hovered thumbnail takes the place of the looping frame, which lets the player inspect a
    // frame before picking it.
    DrawFrameSprite(gui, state, hovered >= 0 ? static_cast<unsigned int>(hovered) : model.GetPreviewFrame(),
                    0.0f, 0.0f, kPreviewScale, 0u, kPreviewId, &preview);
    // With the whole frame selected there is no box to place, so the click is ignored. It is
    // applied before UpdateBox so that the box moves on the same frame.
    if (model.GetSizeOption() >= 0 && preview.clicked) {
        model.PlaceCentre(preview.relative_mouse);
    }
    model.UpdateBox();
    if (state.hovered_size >= 0) {
        const auto [low, high] = model.BoxAt(state.hovered_size, model.GetCropCentre());
        DrawBox(gui, preview, low.x, low.y, high.x, high.y, 0.2f);
    }
    // Shows where the selected box would land if the player clicked now; the model is not changed.
    if (preview.hovered && model.GetSizeOption() >= 0) {
        const auto [low, high] = model.BoxAt(model.GetSizeOption(), preview.relative_mouse);
        DrawBox(gui, preview, low.x, low.y, high.x, high.y, 0.2f);
    }
    if (preview.hovered) {
        state.hint = model.GetSizeOption() >= 0 ? "Left click - set image center." : " ";
        const float mx = preview.relative_mouse.x;
        const float my = preview.relative_mouse.y;
        gui.Impl().DrawRect(preview.x, preview.y + my * preview.h, preview.w, 1.0f, kOverlayImage, 0.1f,
                            0.2f);
        gui.Impl().DrawRect(preview.x + mx * preview.w, preview.y, 1.0f, preview.h, kOverlayImage, 0.1f,
                            0.2f);
    }
    const kuvo::math::CVector2<float> low = model.GetCropMin();
    const kuvo::math::CVector2<float> high = model.GetCropMax();
    // A box that covers the whole frame has corners at exactly 0 and 1 and needs no outline.
    if (low.x != 0.0f || low.y != 0.0f || high.x != 1.0f || high.y != 1.0f) {
        // The edges are strips lying inside the box. Their thickness is a fraction of the preview,
        // 0.002 of its width and 0.004 of its height, which comes out equal when the preview is
        // twice as wide as it is tall.
        DrawBox(gui, preview, low.x, low.y, low.x + 0.002f, high.y, 1.0f);
        DrawBox(gui, preview, high.x - 0.002f, low.y, high.x, high.y, 1.0f);
        DrawBox(gui, preview, low.x, low.y, high.x, low.y + 0.004f, 1.0f);
        DrawBox(gui, preview, low.x, high.y - 0.004f, high.x, high.y, 1.0f);
    }
}

// Takes ownership of the state and deletes it, so the caller must drop its pointer. After the end
// of a run the recorder stays paused, which keeps the run's last frames from being replaced.
void CloseEditor(ReplayEditState* state, bool run_ended)
{
    GetGamePause().ClearFlag(PAUSE_REASON::REPLAY_EDITOR);
    if (render::PostFx* post_fx = EditorPostFx(); post_fx && !run_ended) {
        post_fx->SetRecordingPaused(false);
    }
    delete state;
}

} // namespace

ReplayEditState* ReplayEditScreen(ReplayEditState* state, bool run_ended)
{
    if (!state) {
        state = CreateEditorState();
    }
    // Taken before the branch below, so a back action during an export cancels only the export,
    // and the editor itself stays open.
    const bool back = gBackRaised;
    gBackRaised = false;
    if (render::PostFx* post_fx = EditorPostFx()) {
        post_fx->GetParams().ui_overlay_color = {0.0f, 0.0f, 0.0f, 0.75f};
    }
    state->gui.StartFrame(1);
    if (state->job) {
        DrawExportScreen(*state, back);
        return state;
    }
    // The state is deleted by CloseEditor and must not be touched after it; the null return tells
    // the caller so.
    if (DrawControls(*state, back)) {
        CloseEditor(state, run_ended);
        return nullptr;
    }
    const int hovered = DrawStrip(*state);
    DrawPreview(*state, hovered);
    state->gui.LayoutEnd();
    // Comes last, so the frame just drawn is the one the model held, and a hovered thumbnail holds
    // the loop where it is.
    state->model->StepPreview(zoru::IPlatform::Instance()->GetFrameNum(), hovered >= 0);
    return state;
}

void RaiseReplayEditorBack()
{
    gBackRaised = true;
}

std::string MakeReplayGifPath()
{
    return std::string(kGifFolder) + "tolvek-" + render::FormatCaptureClock(render::GetLocalCaptureTime()) +
           "-" + std::to_string(GetWorldSeed()) + "-" +
           render::FrameNumber8(zoru::IPlatform::Instance()->GetFrameNum()) + ".gif";
}

int GetReplayFrameFigure()
{
    const auto* config = dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
    const render::PostFx* post_fx = EditorPostFx();
    // The && chain is the whole condition of the ?:, so a configuration of another type, a
    // switched-off recorder or a missing world each give 0.
    return config && config->replay_recorder_enabled && post_fx ? post_fx->GetRecordedFrameCount() : 0;
}

void StopReplayRecordingAfter(int game_over_frame)
{
    render::PostFx* post_fx = EditorPostFx();
    // Clearing the lowest bit rounds down to even: 61 becomes 60, and 60 stays. The test is >=, so
    // every later frame of the screen asks for the pause again.
    if (post_fx && game_over_frame >= (post_fx->GetRecorder().GetFrameRate() & ~1)) {
        post_fx->SetRecordingPaused(true);
    }
}

bool OpenReplayEditor()
{
    GamePause pause = GetGamePause();
    if (GetReplayFrameFigure() < 1 || pause.HasFlags(PAUSE_REASON::REPLAY_EDITOR)) {
        return false;
    }
    // Drops a back action raised while no editor was open; otherwise the first frame would close
    // the editor at once. The state itself is created later, by StepReplayEditor.
    gBackRaised = false;
    pause.SetFlag(PAUSE_REASON::REPLAY_EDITOR);
    return true;
}

void StepReplayEditor(bool run_ended)
{
    if (!GetGamePause().HasFlags(PAUSE_REASON::REPLAY_EDITOR)) {
        // Reached with a state only if the pause reason was removed from outside. After a normal
        // close gOpenState is already null and nothing happens.
        if (gOpenState) {
            CloseEditor(gOpenState, run_ended);
            gOpenState = nullptr;
        }
        return;
    }
    gOpenState = ReplayEditScreen(gOpenState, run_ended);
}

const ReplayExportResult& GetLastReplayExport()
{
    return gLastExport;
}

} // namespace replay_edit
