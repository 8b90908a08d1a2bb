#pragma once
// MpegVideoDecoder: MPEG-1 video (I, P and B pictures; no MPEG-2 extensions) from an elementary-stream
// buffer into frames of three 8-bit planes with whole-macroblock sizes: Y of 16 x columns by 16 x rows
// pixels, Cr and Cb of 8 x columns by 8 x rows, columns and rows being the picture size in macroblocks
// rounded up. Frames leave in display order and stay valid until the next Decode. A frame-rate code
// outside 1 to 8 or a damaged header ends the stream; damaged picture data never reads or writes
// outside the buffers.

#include "render/video/mpeg_buffer.h"

#include <cstdint>
#include <vector>

namespace render::mpeg {

struct MpegPlane
{
    int width = 0;
    int height = 0;
    std::uint8_t* data = nullptr;
};

struct MpegFrame
{
    double time = 0.0;
    int width = 0;
    int height = 0;
    MpegPlane y;
    MpegPlane cr;
    MpegPlane cb;
};

// The premultiplier of the coefficient at natural-order `index` (0..63): 32 s(u) s(v) rounded.
int MpegPremultiplier(int index);
// The 8 x 8 integer inverse transform of premultiplied coefficients in natural order into `out`: columns,
// then rows, each product and each output of the row pass rounded by adding 128 and shifting right by 8.
// With `dc_only` every output is (DC + 128) >> 8, which is what the full transform gives.
void MpegInverseTransform(const int* coefficients, bool dc_only, int* out);

// The frame rate of a sequence header's code, 0 for the codes that name none.
double MpegFrameRate(int code);

class MpegVideoDecoder
{
public:
    // Reads the sequence header when the buffer holds one.
    explicit MpegVideoDecoder(MpegBuffer& buffer);

    // The next frame in display order, null when the stream has ended.
    const MpegFrame* Decode();
    void Rewind();
    // For a caller that knows its stream holds only I and P pictures: each reference picture leaves as
    // soon as it is decoded instead of being held back until the next, so a picture waits for nothing.
    // A B picture in such a stream shows the last reference picture again.
    void SetAssumeNoBPictures(bool assume) { mAssumeNoBPictures = assume; }

    bool HasHeader() const { return mHasSequenceHeader; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    double GetFrameRate() const { return mFrameRate; }
    double GetTime() const { return mTime; }
    bool HasEnded() const { return mEnded; }

private:
    struct Motion
    {
        bool full_pel = false;
        int r_size = 0;
        int h = 0;
        int v = 0;
    };

    bool ReadSequenceHeader();
    void AllocateFrames();
    void DecodePicture();
    void DecodeSlice(int slice);
    void DecodeMacroblock();
    void DecodeMotionVectors();
    int DecodeMotionVector(int r_size, int previous);
    void PredictMacroblock();
    void CopyMacroblock(const Motion& motion, const MpegFrame& source, bool average);
    bool ReadCoefficient(bool first, int& run, int& level);
    void DecodeBlock(int block);
    void PlaceBlock(int block, bool dc_only);
    const MpegFrame* Deliver(MpegFrame* frame);

    MpegBuffer& mBuffer;
    double mFrameRate = 0.0;
    double mTime = 0.0;
    double mRateStart = 0.0; // the time of the first picture at the current rate
    int mPicturesAtRate = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mMbWidth = 0;
    int mMbHeight = 0;
    int mMbSize = 0;
    int mStartCode = -1;
    int mPictureType = 0;
    Motion mForward;
    Motion mBackward;
    bool mHasSequenceHeader = false;
    bool mEnded = false;
    int mQuantizerScale = 0;
    bool mSliceBegin = false;
    int mMbAddress = 0;
    int mMbRow = 0;
    int mMbCol = 0;
    int mMbType = 0;
    bool mMbIntra = false;
    bool mMotionForward = false;
    bool mMotionBackward = false;
    int mDcPredictor[3] = {128, 128, 128};
    std::vector<std::uint8_t> mStorage;
    MpegFrame mFrames[3];
    MpegFrame* mCurrent = &mFrames[0];
    MpegFrame* mForwardRef = &mFrames[1];
    MpegFrame* mBackwardRef = &mFrames[2];
    int mBlock[64] = {};
    std::uint8_t mIntraMatrix[64] = {};
    std::uint8_t mNonIntraMatrix[64] = {};
    bool mHasReference = false;
    bool mAssumeNoBPictures = false;
};

} // namespace render::mpeg
