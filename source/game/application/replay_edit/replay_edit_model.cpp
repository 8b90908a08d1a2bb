/*
 * Holds the choices made while cutting a GIF out of a recorded replay: the clip's first and last
 * frame, the previewed frame and the crop box. The crop is kept as fractions of the frame, and
 * becomes pixels only for the output line and the export box. A chosen size is an index into the
 * size table, and the box follows that choice when UpdateBox runs.
 */
#include "game/application/replay_edit/replay_edit_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace replay_edit {

// The selected option is a position in this table, so reordering the entries changes what an index
// means.
const std::vector<GifSize>& GetReplayGifSizes()
{
    static const std::vector<GifSize> sizes = {
        {240, 240, false}, {320, 180, false},   {320, 320, false},  {480, 270, false},
        {480, 320, false}, {480, 480, false},   {640, 640, true},   {800, 450, false},
        {800, 800, false}, {1000, 1000, false}, {1280, 720, false}, {1600, 900, false},
    };
    return sizes;
}

std::string FloatToFixedString(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", std::max(decimals, 0), value);
    std::string result = text;
    const std::size_t point = result.find('.');
    // Decimals that are all zero shrink to one: 2.00 becomes "2.0", while 2.50 stays as it is.
    if (decimals > 0 && point != std::string::npos &&
        result.find_first_not_of('0', point + 1) == std::string::npos) {
        result.resize(point + 2);
    }
    return result;
}

ReplayEditModel::ReplayEditModel(int frame_count, int frame_width, int frame_height)
    : mFrameCount(frame_count), mFrameWidth(frame_width), mFrameHeight(frame_height)
{
    // The clip's end is inclusive, so 300 frames end at 299; an empty recording gets 0.
    mClipEnd = frame_count > 0 ? static_cast<unsigned int>(frame_count - 1) : 0;
    const std::vector<GifSize>& sizes = GetReplayGifSizes();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].is_default && SizeFits(sizes[i])) {
            mSizeOption = static_cast<int>(i);
            break;
        }
    }
}

bool ReplayEditModel::SizeFits(const GifSize& size) const
{
    return size.width <= mFrameWidth && size.height <= mFrameHeight;
}

// Each end is refused if it would cross the other, which keeps start <= end for the unsigned
// subtraction in GetOutputLine. With both buttons down, the right one is tested against the start
// just set.
void ReplayEditModel::ClickThumbnail(unsigned int frame, bool left, bool right)
{
    if (left && frame <= mClipEnd) {
        mClipStart = frame;
        mPreviewFrame = frame;
    }
    if (right && frame >= mClipStart) {
        mClipEnd = frame;
        mPreviewFrame = mClipStart;
    }
}

void ReplayEditModel::SelectFull()
{
    // -1 stands for no fixed size: UpdateBox then leaves the corners alone instead of deriving
    // them from the centre.
    mSizeOption = -1;
    mCropMin = {0.0f, 0.0f};
    mCropMax = {1.0f, 1.0f};
}

void ReplayEditModel::SelectSize(int option)
{
    if (option >= 0 && option < static_cast<int>(GetReplayGifSizes().size())) {
        mSizeOption = option;
    }
}

std::pair<kuvo::math::CVector2<float>, kuvo::math::CVector2<float>>
ReplayEditModel::BoxAt(int option, const kuvo::math::CVector2<float>& centre) const
{
    const GifSize& size = GetReplayGifSizes().at(option);
    // Half the size as a fraction of the frame: 640 pixels on a 1280 wide frame give 0.25, so a
    // centre at 0.5 spans 0.25 to 0.75.
    const float half_w = mFrameWidth > 0 ? size.width / 2.0f / mFrameWidth : 0.0f;
    const float half_h = mFrameHeight > 0 ? size.height / 2.0f / mFrameHeight : 0.0f;
    return {{centre.x - half_w, centre.y - half_h}, {centre.x + half_w, centre.y + half_h}};
}

void ReplayEditModel::UpdateBox()
{
    if (mSizeOption >= 0) {
        std::tie(mCropMin, mCropMax) = BoxAt(mSizeOption, mCropCentre);
    }
    // Ordered corners keep the width and height in the output line and export box from going
    // negative.
    if (mCropMin.x > mCropMax.x) {
        std::swap(mCropMin.x, mCropMax.x);
    }
    if (mCropMin.y > mCropMax.y) {
        std::swap(mCropMin.y, mCropMax.y);
    }
}

void ReplayEditModel::StepPreview(int platform_frame, bool thumbnail_hovered)
{
    // Advances on even platform frames only, half their rate, and holds still while a thumbnail is
    // hovered.
    if (platform_frame % 2 != 0 || thumbnail_hovered) {
        return;
    }
    mPreviewFrame += 1;
    if (mPreviewFrame > mClipEnd) {
        mPreviewFrame = mClipStart;
    }
}

int ReplayEditModel::GetStripStep(int fit) const
{
    if (fit <= 0) {
        return std::max(mFrameCount, 1);
    }
    // Rounds to the nearest step, at least 1: 300 frames with room for 40 give 7.5, so 8.
    return std::max(static_cast<int>(std::lround(static_cast<double>(mFrameCount) / fit)), 1);
}

std::string ReplayEditModel::GetOutputLine() const
{
    // Both ends count: a clip from 0 to 89 is 90 frames, or 3.0 s at 30 frames a second.
    const int frames = static_cast<int>(mClipEnd - mClipStart) + 1;
    const int divisor = GetDivisor();
    const long width = std::lround(mFrameWidth * (mCropMax.x - mCropMin.x) / divisor);
    const long height = std::lround(mFrameHeight * (mCropMax.y - mCropMin.y) / divisor);
    return "Output: " + std::to_string(frames) + " frames - " + FloatToFixedString(frames / 30.0, 1) + " s " +
           " - " + std::to_string(width) + "x" + std::to_string(height) + " px";
}

render::GifBox ReplayEditModel::GetExportBox() const
{
    // In full frame pixels, without the output line's divisor; a corner at 1.0 lands on the
    // frame's width or height, one past its last pixel.
    render::GifBox box;
    box.x1 = static_cast<int>(std::round(mCropMin.x * mFrameWidth));
    box.y1 = static_cast<int>(std::round(mCropMin.y * mFrameHeight));
    box.x2 = static_cast<int>(std::round(mCropMax.x * mFrameWidth));
    box.y2 = static_cast<int>(std::round(mCropMax.y * mFrameHeight));
    return box;
}

} // namespace replay_edit
