#pragma once
// The replay clip editor's state and rules, apart from its drawing: the clip's first and last frame,
// the output box (whole frame or a fixed size placed by its centre), the output scale, and the numbers
// the editor shows. The screen (replay_edit_screen.h) draws it and feeds it the player's clicks.

#include "render/capture/gif_export.h"
#include "utils/math/vector2.h"

#include <string>
#include <utility>
#include <vector>

namespace replay_edit {

struct GifSize
{
    int width;
    int height;
    bool is_default;
};

// The fixed output boxes, in frame pixels.
const std::vector<GifSize>& GetReplayGifSizes();
// Fixed notation with `decimals` decimals; an all-zero fraction keeps a single "0" (3.000 gives 3.0).
std::string FloatToFixedString(double value, int decimals);

class ReplayEditModel
{
public:
    ReplayEditModel(int frame_count, int frame_width, int frame_height);

    int GetFrameCount() const { return mFrameCount; }
    unsigned int GetClipStart() const { return mClipStart; }
    unsigned int GetClipEnd() const { return mClipEnd; }
    unsigned int GetPreviewFrame() const { return mPreviewFrame; }
    int GetSizeOption() const { return mSizeOption; }
    int GetDivisor() const { return mOutputScale == 0 ? 1 : 2; }
    kuvo::math::CVector2<float> GetCropMin() const { return mCropMin; }
    kuvo::math::CVector2<float> GetCropMax() const { return mCropMax; }
    kuvo::math::CVector2<float> GetCropCentre() const { return mCropCentre; }
    bool SizeFits(const GifSize& size) const;
    // The box of a size option around a centre, in fractions of the frame.
    std::pair<kuvo::math::CVector2<float>, kuvo::math::CVector2<float>>
    BoxAt(int option, const kuvo::math::CVector2<float>& centre) const;

    // A left click sets the start (only up to the end), a right click the end (only from the start).
    void ClickThumbnail(unsigned int frame, bool left, bool right);
    // Full: the whole frame, no size selected.
    void SelectFull();
    void SelectSize(int option);
    void ToggleOutputScale() { mOutputScale = 1 - mOutputScale; }
    // A click on the preview at fractions of it places the box's centre.
    void PlaceCentre(const kuvo::math::CVector2<float>& fraction) { mCropCentre = fraction; }
    // The box from the centre and the selected size (not clamped to the frame), corners ordered.
    void UpdateBox();
    // On even platform frames, with no thumbnail hovered, the preview steps through the clip.
    void StepPreview(int platform_frame, bool thumbnail_hovered);

    // How many frames the strip steps between thumbnails when `fit` thumbnails fit on the screen.
    int GetStripStep(int fit) const;
    // "Output: n frames - s s  - W x H px".
    std::string GetOutputLine() const;
    // The export's box in frame pixels, rounded half away from zero.
    render::GifBox GetExportBox() const;

private:
    int mFrameCount = 0;
    int mFrameWidth = 0;
    int mFrameHeight = 0;
    unsigned int mClipStart = 0;
    unsigned int mClipEnd = 0;
    int mOutputScale = 0;
    kuvo::math::CVector2<float> mCropMin{0.0f, 0.0f};
    kuvo::math::CVector2<float> mCropMax{1.0f, 1.0f};
    kuvo::math::CVector2<float> mCropCentre{0.5f, 0.5f};
    int mSizeOption = -1;
    unsigned int mPreviewFrame = 0;
};

} // namespace replay_edit
