/*
 * Turns the bits of an MPEG-1 video stream into pictures. Decode finds a picture start code,
 * DecodePicture walks the slices, and each macroblock is either coded whole or predicted from
 * reference frames and corrected by its coefficient blocks. Three frames swap the current, forward
 * and backward roles by pointer, so finished pictures are not copied. mStartCode carries the code
 * last met from one step to the next, and -1 forces a fresh search. Setting mMbAddress to mMbSize
 * is the shared signal for damage: it ends the slice and picture loops.
 */
#include "render/video/mpeg_video.h"

#include "render/video/mpeg_vlc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render::mpeg {

namespace {

constexpr int kPictureStart = 0x00;
constexpr int kSliceFirst = 0x01;
constexpr int kSliceLast = 0xAF;
constexpr int kUserData = 0xB2;
constexpr int kSequenceHeader = 0xB3;
constexpr int kExtension = 0xB5;
constexpr int kPictureI = 1;
constexpr int kPictureP = 2;
constexpr int kPictureB = 3;

// Maps a coefficient's place in the stream to row * 8 + column: the third one, n = 2, goes to 8,
// the start of the second row.
constexpr std::uint8_t kZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                      12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                      35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                      58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

constexpr std::uint8_t kDefaultIntraMatrix[64] = {
    8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
    34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
    35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83};

constexpr double kFrameRates[9] = {0.0, 23.976, 24.0, 25.0, 29.97, 30.0, 50.0, 59.94, 60.0};

// Entry (u, v) = 32 s(u) s(v) rounded, s(0) = 1 and s(k) = sqrt(2) cos(k pi / 16): each coefficient is
// multiplied by its entry on dequantisation, which is all the scaling the fast transform needs.
struct Premultipliers
{
    int value[64];
    Premultipliers()
    {
        const auto s = [](int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * M_PI / 16.0); };
        for (int v = 0; v < 8; ++v) {
            for (int u = 0; u < 8; ++u) {
                value[v * 8 + u] = static_cast<int>(std::lround(32.0 * s(u) * s(v)));
            }
        }
    }
};

const Premultipliers& GetPremultipliers()
{
    static const Premultipliers table;
    return table;
}

// The butterfly constants in 8-bit fixed point: 2 cos(pi / 8), 2 sin(pi / 8) and sqrt(2).
constexpr int kCos1 = 473;
constexpr int kSin1 = 196;
constexpr int kSqrt2 = 362;

int FixedProduct(int value)
{
    return (value + 128) >> 8;
}

// One 8-point pass of the scaled inverse transform over v[0], v[stride], ... v[7 * stride], in place;
// with `round_out` (the second pass) every output is rounded and shifted right by 8.
void TransformPass(int* v, int stride, bool round_out)
{
    const auto at = [v, stride](int k) -> int& { return v[k * stride]; };
    const int b1 = at(4);
    const int b3 = at(2) + at(6);
    const int b4 = at(5) - at(3);
    const int t1 = at(1) + at(7);
    const int t2 = at(3) + at(5);
    const int b6 = at(1) - at(7);
    const int b7 = t1 + t2;
    const int m0 = at(0);
    const int x4 = FixedProduct(b6 * kCos1 - b4 * kSin1) - b7;
    const int x0 = x4 - FixedProduct((t1 - t2) * kSqrt2);
    const int x1 = m0 - b1;
    const int x2 = FixedProduct((at(2) - at(6)) * kSqrt2) - b3;
    const int x3 = m0 + b1;
    const int y3 = x1 + x2;
    const int y4 = x3 + b3;
    const int y5 = x1 - x2;
    const int y6 = x3 - b3;
    const int y7 = -x0 - FixedProduct(b4 * kCos1 + b6 * kSin1);
    // Outputs k and 7 - k share an even part (y3 to y6) and take the same odd part (b7, x4, x0 or
    // y7) with opposite signs. With only v[0] set, the other terms are zero and all eight outputs
    // equal it, which is why the DC shortcut matches the full transform.
    const int out[8] = {b7 + y4, x4 + y3, y5 - x0, y6 - y7, y6 + y7, x0 + y5, y3 - x4, y4 - b7};
    for (int k = 0; k < 8; ++k) {
        at(k) = round_out ? FixedProduct(out[k]) : out[k];
    }
}

std::uint8_t ClampPel(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

int MpegPremultiplier(int index)
{
    return GetPremultipliers().value[index];
}

void MpegInverseTransform(const int* coefficients, bool dc_only, int* out)
{
    if (dc_only) {
        std::fill(out, out + 64, FixedProduct(coefficients[0]));
        return;
    }
    std::copy(coefficients, coefficients + 64, out);
    for (int column = 0; column < 8; ++column) {
        TransformPass(out + column, 8, false);
    }
    for (int row = 0; row < 8; ++row) {
        TransformPass(out + row * 8, 1, true);
    }
}

double MpegFrameRate(int code)
{
    return code >= 1 && code <= 8 ? kFrameRates[code] : 0.0;
}

MpegVideoDecoder::MpegVideoDecoder(MpegBuffer& buffer) : mBuffer(buffer)
{
    // When no header is found yet, mEnded stays false and Decode looks again.
    mStartCode = mBuffer.FindStartCode(kSequenceHeader);
    if (mStartCode == kSequenceHeader) {
        ReadSequenceHeader();
    }
}

// Goes back to the start but keeps the header, matrices and frames already set up. Clearing
// mHasReference stops the old last picture from being delivered after the jump. A decoder that has
// read no header is marked ended.
void MpegVideoDecoder::Rewind()
{
    mBuffer.Rewind();
    mTime = 0.0;
    mRateStart = 0.0;
    mPicturesAtRate = 0;
    mHasReference = false;
    mStartCode = -1;
    mEnded = !mHasSequenceHeader;
}

bool MpegVideoDecoder::ReadSequenceHeader()
{
    // The fixed part is exactly 64 bits: 32 for sizes, aspect and rate, 30 skipped, and one flag
    // ahead of each matrix. Having fewer returns false without setting mEnded here.
    if (!mBuffer.Has(64)) {
        return false;
    }
    const int width = static_cast<int>(mBuffer.Read(12));
    const int height = static_cast<int>(mBuffer.Read(12));
    mBuffer.Skip(4);
    const double rate = MpegFrameRate(static_cast<int>(mBuffer.Read(4)));
    mBuffer.Skip(18 + 1 + 10 + 1);
    // A picture without a size or a frame rate cannot be timed or held: the stream ends.
    if (width <= 0 || height <= 0 || rate <= 0.0) {
        mEnded = true;
        return false;
    }
    if (mBuffer.Read(1)) {
        for (int i = 0; i < 64; ++i) {
            mIntraMatrix[kZigZag[i]] = static_cast<std::uint8_t>(mBuffer.Read(8));
        }
    } else {
        std::memcpy(mIntraMatrix, kDefaultIntraMatrix, 64);
    }
    if (mBuffer.Read(1)) {
        for (int i = 0; i < 64; ++i) {
            mNonIntraMatrix[kZigZag[i]] = static_cast<std::uint8_t>(mBuffer.Read(8));
        }
    } else {
        std::memset(mNonIntraMatrix, 16, 64);
    }
    // Headers may repeat within a stream. Frames are rebuilt just for the first header or a new
    // size, since rebuilding wipes the reference pictures that later ones predict from.
    const bool resized = !mHasSequenceHeader || width != mWidth || height != mHeight;
    mWidth = width;
    mHeight = height;
    if (rate != mFrameRate) {
        // A new rate counts on from the next picture's time.
        mRateStart = mTime;
        mPicturesAtRate = 0;
    }
    mFrameRate = rate;
    mHasSequenceHeader = true;
    if (resized) {
        AllocateFrames();
    }
    return true;
}

void MpegVideoDecoder::AllocateFrames()
{
    // Sizes round up to whole macroblocks: 350 x 240 becomes 22 x 15, and each frame takes 84480
    // bytes of Y and 21120 each of Cr and Cb.
    mMbWidth = (mWidth + 15) / 16;
    mMbHeight = (mHeight + 15) / 16;
    mMbSize = mMbWidth * mMbHeight;
    const std::size_t luma = static_cast<std::size_t>(mMbWidth) * 16 * mMbHeight * 16;
    const std::size_t chroma = luma / 4;
    mStorage.assign((luma + 2 * chroma) * 3, 0);
    std::uint8_t* at = mStorage.data();
    for (MpegFrame& frame : mFrames) {
        frame.width = mWidth;
        frame.height = mHeight;
        frame.y = {mMbWidth * 16, mMbHeight * 16, at};
        at += luma;
        frame.cr = {mMbWidth * 8, mMbHeight * 8, at};
        at += chroma;
        frame.cb = {mMbWidth * 8, mMbHeight * 8, at};
        at += chroma;
    }
    mCurrent = &mFrames[0];
    mForwardRef = &mFrames[1];
    mBackwardRef = &mFrames[2];
}

const MpegFrame* MpegVideoDecoder::Deliver(MpegFrame* frame)
{
    // The frame gets the time reached so far, so the first is at 0, and mTime then holds the time
    // of the next one. After 50 pictures at 25 a second, a change to 30 sets mRateStart to 2.0 and
    // the count restarts from there.
    frame->time = mTime;
    // Pictures are counted at the rate of their own sequence (a stream may change its rate), and each
    // time is worked out from the count, never summed, so that thirty pictures at 30 fill one second.
    mPicturesAtRate += 1;
    mTime = mRateStart + mPicturesAtRate / mFrameRate;
    return frame;
}

const MpegFrame* MpegVideoDecoder::Decode()
{
    if (mEnded) {
        return nullptr;
    }
    if (!mHasSequenceHeader) {
        if (mBuffer.FindStartCode(kSequenceHeader) != kSequenceHeader || !ReadSequenceHeader()) {
            mEnded = true;
            return nullptr;
        }
    }
    for (;;) {
        // DecodePicture may already have run into the next picture's start code, in which case
        // searching again would skip that picture.
        if (mStartCode != kPictureStart) {
            mStartCode = mBuffer.FindStartCode(kPictureStart);
            if (mStartCode == -1) {
                // The last reference picture, held back for display order, leaves now.
                if (mHasReference && !mAssumeNoBPictures) {
                    mHasReference = false;
                    return Deliver(mBackwardRef);
                }
                return nullptr;
            }
        }
        DecodePicture();
        if (mEnded) {
            return nullptr;
        }
        if (mPictureType < kPictureI || mPictureType > kPictureB) {
            continue;
        }
        if (mAssumeNoBPictures) {
            return Deliver(mBackwardRef);
        }
        if (mPictureType == kPictureB) {
            return Deliver(mCurrent);
        }
        // A new reference releases the one before it. Decoding I0 P3 B1 B2 P6 delivers nothing for
        // I0, I0 after P3, then B1 and B2, then P3 after P6; P6 itself leaves at the end of the
        // stream.
        if (mHasReference) {
            return Deliver(mForwardRef);
        }
        mHasReference = true;
    }
}

void MpegVideoDecoder::DecodePicture()
{
    // The picture number (10 bits) and the buffer delay (16 bits) are skipped: display order is
    // worked out from the picture types.
    mBuffer.Skip(10);
    mPictureType = static_cast<int>(mBuffer.Read(3));
    mBuffer.Skip(16);
    if (mPictureType < kPictureI || mPictureType > kPictureB) {
        mStartCode = -1;
        return;
    }
    if (mPictureType == kPictureP || mPictureType == kPictureB) {
        mForward.full_pel = mBuffer.Read(1) != 0;
        const int f_code = static_cast<int>(mBuffer.Read(3));
        // Zero would make r_size -1 and the later shifts invalid, so the picture is dropped by
        // giving it type 0, which Decode passes over.
        if (f_code == 0) {
            mStartCode = -1;
            mPictureType = 0;
            return;
        }
        mForward.r_size = f_code - 1;
    }
    if (mPictureType == kPictureB) {
        mBackward.full_pel = mBuffer.Read(1) != 0;
        const int f_code = static_cast<int>(mBuffer.Read(3));
        if (f_code == 0) {
            mStartCode = -1;
            mPictureType = 0;
            return;
        }
        mBackward.r_size = f_code - 1;
    }
    MpegFrame* saved_forward = mForwardRef;
    if (mPictureType == kPictureI || mPictureType == kPictureP) {
        mForwardRef = mBackwardRef;
    }
    do {
        mStartCode = mBuffer.NextStartCode();
    } while (mStartCode == kExtension || mStartCode == kUserData);
    while (mStartCode >= kSliceFirst && mStartCode <= kSliceLast) {
        DecodeSlice(mStartCode & 0xFF);
        // True after the last macroblock and also after damage. mStartCode still holds a slice
        // code, so Decode searches onward for the next picture.
        if (mMbAddress >= mMbSize - 1) {
            break;
        }
        mStartCode = mBuffer.NextStartCode();
    }
    if (mStartCode == kSequenceHeader) {
        ReadSequenceHeader();
    }
    if (mPictureType == kPictureI || mPictureType == kPictureP) {
        mBackwardRef = mCurrent;
        mCurrent = saved_forward;
    }
}

void MpegVideoDecoder::DecodeSlice(int slice)
{
    mSliceBegin = true;
    // One before the row's first macroblock, because the first increment is at least 1: with 22
    // per row, slice 3 starts at 43 and an increment of 1 gives 44.
    mMbAddress = (slice - 1) * mMbWidth - 1;
    // Vectors and DC predictors restart here, so a slice's predictions carry nothing over from the
    // slice before it.
    mForward.h = mForward.v = 0;
    mBackward.h = mBackward.v = 0;
    mDcPredictor[0] = mDcPredictor[1] = mDcPredictor[2] = 128;
    mQuantizerScale = static_cast<int>(mBuffer.Read(5));
    while (mBuffer.Read(1)) {
        mBuffer.Skip(8);
    }
    do {
        DecodeMacroblock();
    } while (mMbAddress < mMbSize - 1 && mBuffer.NoStartCode());
}

void MpegVideoDecoder::DecodeMacroblock()
{
    int increment = 0;
    for (;;) {
        const int code = MacroblockAddressIncrement().Read(mBuffer);
        if (code == kMbStuffing) {
            continue;
        }
        // Each escape adds 33: one escape followed by code 5 makes an increment of 38.
        if (code == kMbEscape) {
            increment += 33;
            continue;
        }
        if (code == kVlcNone) {
            mMbAddress = mMbSize; // damaged: the picture ends here
            return;
        }
        increment += code;
        break;
    }
    // In a slice's first macroblock the increment just sets the position, so nothing is predicted
    // for the ones it passes.
    if (mSliceBegin) {
        mSliceBegin = false;
        mMbAddress += increment;
    } else {
        // Checked before the loop below, which writes pixels at each address it passes.
        if (mMbAddress + increment >= mMbSize) {
            mMbAddress = mMbSize;
            return;
        }
        if (increment > 1) {
            // Skipped macroblocks: predicted with the vectors in force (zero in P pictures).
            mDcPredictor[0] = mDcPredictor[1] = mDcPredictor[2] = 128;
            if (mPictureType == kPictureP) {
                mForward.h = mForward.v = 0;
                mMotionForward = true;
                mMotionBackward = false;
            }
            // From address 10 an increment of 3 predicts 11 and 12, and 13 is then decoded. In a B
            // picture the skipped ones reuse the directions and vectors of the macroblock before
            // them.
            while (increment > 1) {
                mMbAddress += 1;
                mMbRow = mMbAddress / mMbWidth;
                mMbCol = mMbAddress % mMbWidth;
                PredictMacroblock();
                increment -= 1;
            }
        }
        mMbAddress += 1;
    }
    if (mMbAddress < 0 || mMbAddress >= mMbSize) {
        mMbAddress = mMbSize;
        return;
    }
    mMbRow = mMbAddress / mMbWidth;
    mMbCol = mMbAddress % mMbWidth;
    const VlcTable& types = mPictureType == kPictureI   ? MacroblockTypeI()
                            : mPictureType == kPictureP ? MacroblockTypeP()
                                                        : MacroblockTypeB();
    mMbType = types.Read(mBuffer);
    if (mMbType == kVlcNone) {
        mMbAddress = mMbSize;
        return;
    }
    mMbIntra = (mMbType & kMbIntra) != 0;
    mMotionForward = (mMbType & kMbForward) != 0;
    mMotionBackward = (mMbType & kMbBackward) != 0;
    if (mMbType & kMbQuant) {
        mQuantizerScale = static_cast<int>(mBuffer.Read(5));
    }
    // Each kind resets what the other predicts from: an intra macroblock zeroes the vectors, and a
    // predicted one puts the DC predictors back to 128, the middle of the range.
    if (mMbIntra) {
        mForward.h = mForward.v = 0;
        mBackward.h = mBackward.v = 0;
    } else {
        mDcPredictor[0] = mDcPredictor[1] = mDcPredictor[2] = 128;
        DecodeMotionVectors();
        PredictMacroblock();
    }
    int pattern = 0;
    if (mMbType & kMbPattern) {
        pattern = CodedBlockPattern().Read(mBuffer);
        if (pattern == kVlcNone) {
            mMbAddress = mMbSize;
            return;
        }
    } else if (mMbIntra) {
        pattern = 0x3F;
    }
    for (int block = 0; block < 6; ++block) {
        // Bit 5 stands for block 0: a pattern of 0x21 codes block 0, the top left luma block, and
        // block 5, Cr.
        if (pattern & (0x20 >> block)) {
            DecodeBlock(block);
        }
    }
}

int MpegVideoDecoder::DecodeMotionVector(int r_size, int previous)
{
    const int f = 1 << r_size;
    const int magnitude = MotionCode().Read(mBuffer);
    if (magnitude == kVlcNone) {
        return previous;
    }
    int delta = 0;
    if (magnitude != 0) {
        const bool negative = mBuffer.Read(1) != 0;
        const int r = f != 1 ? static_cast<int>(mBuffer.Read(r_size)) : 0;
        // With r_size 1, a magnitude of 2 and r of 1 give (1 << 1) + 1 + 1 = 4. With r_size 0 no
        // extra bits are read and the delta is the magnitude itself.
        delta = ((magnitude - 1) << r_size) + r + 1;
        if (negative) {
            delta = -delta;
        }
    }
    int vector = previous + delta;
    // Vectors wrap into the range -16f to 16f - 1. With f = 2 that is -32 to 31, so 30 + 4 = 34
    // becomes 34 - 64 = -30.
    if (vector > (f << 4) - 1) {
        vector -= f << 5;
    } else if (vector < -(f << 4)) {
        vector += f << 5;
    }
    return vector;
}

void MpegVideoDecoder::DecodeMotionVectors()
{
    if (mMotionForward) {
        mForward.h = DecodeMotionVector(mForward.r_size, mForward.h);
        mForward.v = DecodeMotionVector(mForward.r_size, mForward.v);
    } else if (mPictureType == kPictureP) {
        // No motion in a P picture: zero vectors, and they restart from zero.
        mForward.h = mForward.v = 0;
        mMotionForward = true;
    }
    if (mMotionBackward) {
        mBackward.h = DecodeMotionVector(mBackward.r_size, mBackward.h);
        mBackward.v = DecodeMotionVector(mBackward.r_size, mBackward.v);
    }
}

void MpegVideoDecoder::PredictMacroblock()
{
    if (mMotionForward) {
        CopyMacroblock(mForward, *mForwardRef, false);
    }
    if (mMotionBackward) {
        // With both directions in use the backward block is averaged into the forward one just
        // written, so forward has to run first. Alone, it overwrites the target.
        CopyMacroblock(mBackward, *mBackwardRef, mMotionForward);
    }
}

namespace {

// The rows of a block predicted from `s`: kind bit 1 half a sample to the right, bit 2 half a sample
// down, bit 4 averaged into what the block holds.
template <int kKind, int kSize>
void PredictRows(const std::uint8_t* __restrict s, std::size_t stride, std::uint8_t* __restrict d,
                 int target_width)
{
    for (int row = 0; row < kSize; ++row, s += stride, d += target_width) {
        for (int col = 0; col < kSize; ++col) {
            int value;
            // Averages round to nearest with halves upward: 10 and 11 give 11, and 10, 11, 12 and
            // 14 give (47 + 2) >> 2 = 12.
            if constexpr ((kKind & 3) == 3) {
                value = (s[col] + s[col + 1] + s[col + stride] + s[col + stride + 1] + 2) >> 2;
            } else if constexpr ((kKind & 3) == 1) {
                value = (s[col] + s[col + 1] + 1) >> 1;
            } else if constexpr ((kKind & 3) == 2) {
                value = (s[col] + s[col + stride] + 1) >> 1;
            } else {
                value = s[col];
            }
            if constexpr ((kKind & 4) != 0) {
                value = (d[col] + value + 1) >> 1;
            }
            d[col] = static_cast<std::uint8_t>(value);
        }
    }
}

template <int kSize>
void PredictBlockOfSize(int kind, const std::uint8_t* s, std::size_t step, std::uint8_t* d, int target_width)
{
    // Turns the run-time kind into one of eight compiled loops, so no test of the kind is left per
    // pixel; the default is kind 7.
    switch (kind) {
    case 0:
        PredictRows<0, kSize>(s, step, d, target_width);
        break;
    case 1:
        PredictRows<1, kSize>(s, step, d, target_width);
        break;
    case 2:
        PredictRows<2, kSize>(s, step, d, target_width);
        break;
    case 3:
        PredictRows<3, kSize>(s, step, d, target_width);
        break;
    case 4:
        PredictRows<4, kSize>(s, step, d, target_width);
        break;
    case 5:
        PredictRows<5, kSize>(s, step, d, target_width);
        break;
    case 6:
        PredictRows<6, kSize>(s, step, d, target_width);
        break;
    default:
        PredictRows<7, kSize>(s, step, d, target_width);
        break;
    }
}

// One block of a plane predicted from the source at a half-sample vector; blocks reaching outside
// either plane are left as they are.
void PredictPlaneBlock(const MpegPlane& source, const MpegPlane& target, int x, int y, int size, int mv_x,
                       int mv_y, bool average)
{
    // The shift rounds down and the low bit adds the half back: -3 becomes -2 plus a half, that is
    // -1.5 samples.
    const int sx = x + (mv_x >> 1);
    const int sy = y + (mv_y >> 1);
    const bool half_x = (mv_x & 1) != 0;
    const bool half_y = (mv_y & 1) != 0;
    // A half position reads one sample further right or down, so the source limit allows for it.
    if (sx < 0 || sy < 0 || sx + size + (half_x ? 1 : 0) > source.width ||
        sy + size + (half_y ? 1 : 0) > source.height || x < 0 || y < 0 || x + size > target.width ||
        y + size > target.height) {
        return;
    }
    const std::uint8_t* s = source.data + static_cast<std::size_t>(sy) * source.width + sx;
    std::uint8_t* d = target.data + static_cast<std::size_t>(y) * target.width + x;
    // One loop per kind of position, so that each is a plain loop the compiler runs many pixels at once.
    const int kind = (half_x ? 1 : 0) | (half_y ? 2 : 0) | (average ? 4 : 0);
    const std::size_t step = static_cast<std::size_t>(source.width);
    if (size == 16) {
        PredictBlockOfSize<16>(kind, s, step, d, target.width);
    } else {
        PredictBlockOfSize<8>(kind, s, step, d, target.width);
    }
}

} // namespace

void MpegVideoDecoder::CopyMacroblock(const Motion& motion, const MpegFrame& source, bool average)
{
    int mv_x = motion.h;
    int mv_y = motion.v;
    if (motion.full_pel) {
        mv_x <<= 1;
        mv_y <<= 1;
    }
    PredictPlaneBlock(source.y, mCurrent->y, mMbCol * 16, mMbRow * 16, 16, mv_x, mv_y, average);
    // Chroma vectors are the luma ones halved, truncated toward zero.
    const int cx = mv_x / 2;
    const int cy = mv_y / 2;
    // A luma vector of -5 gives -2 here, where a shift would give -3. The result counts half
    // samples of the smaller chroma planes.
    PredictPlaneBlock(source.cr, mCurrent->cr, mMbCol * 8, mMbRow * 8, 8, cx, cy, average);
    PredictPlaneBlock(source.cb, mCurrent->cb, mMbCol * 8, mMbRow * 8, 8, cx, cy, average);
}

// The next run and level of a block; false at its end (or on damaged bits, which end the picture).
bool MpegVideoDecoder::ReadCoefficient(bool first, int& run, int& level)
{
    // A non-intra block's first code "1s" is run 0 level 1: there is no end of block before it.
    if (first && mBuffer.Peek(1) == 1) {
        mBuffer.Skip(1);
        run = 0;
        level = mBuffer.Read(1) ? -1 : 1;
        return true;
    }
    const int code = DctCoefficient().Read(mBuffer);
    if (code == kVlcNone) {
        mMbAddress = mMbSize;
        return false;
    }
    if (code == kCoeffEndOfBlock) {
        return false;
    }
    if (code != kCoeffEscape) {
        // The table packs the run above the low byte and the level in it: 0x0203 is run 2, level
        // 3, and the next bit is the sign.
        run = code >> 8;
        level = mBuffer.Read(1) ? -(code & 0xFF) : (code & 0xFF);
        return true;
    }
    // An escape spells out 6 bits of run and 8 of level in two's complement: 250 is -6. The bytes
    // 0 and 128 announce a second byte for larger levels: 0 then 200 is 200, and 128 then 100 is
    // -156.
    run = static_cast<int>(mBuffer.Read(6));
    level = static_cast<int>(mBuffer.Read(8));
    if (level == 0) {
        level = static_cast<int>(mBuffer.Read(8));
    } else if (level == 128) {
        level = static_cast<int>(mBuffer.Read(8)) - 256;
    } else if (level > 128) {
        level -= 256;
    }
    return true;
}

void MpegVideoDecoder::DecodeBlock(int block)
{
    int n = 0;
    if (mMbIntra) {
        const int plane = block < 4 ? 0 : block - 3;
        const int size = block < 4 ? DctSizeLuminance().Read(mBuffer) : DctSizeChrominance().Read(mBuffer);
        if (size == kVlcNone) {
            mMbAddress = mMbSize;
            return;
        }
        if (size > 0) {
            int differential = static_cast<int>(mBuffer.Read(size));
            // A leading 0 bit means a negative difference: with size 3, the bits 101 give 5 and
            // 010 give 2 - 7 = -5.
            if ((differential & (1 << (size - 1))) == 0) {
                differential -= (1 << size) - 1;
            }
            mDcPredictor[plane] += differential;
        }
        // The DC step is a fixed 8, and 8 * 32 = 256 cancels the transform's final shift by 8, so
        // a predictor of 128 alone comes out as pixels of 128.
        mBlock[0] = mDcPredictor[plane] * 8 * GetPremultipliers().value[0];
        n = 1;
    }
    const std::uint8_t* matrix = mMbIntra ? mIntraMatrix : mNonIntraMatrix;
    int run = 0;
    int level = 0;
    for (bool first = !mMbIntra; ReadCoefficient(first, run, level); first = false) {
        n += run;
        // Runs in damaged data can pass the last coefficient; stopping here keeps the index within
        // the 64 entries.
        if (n >= 64) {
            break;
        }
        const int index = kZigZag[n];
        n += 1;
        // Working on the magnitude makes both signs round toward zero. Level -2 at scale 8 with a
        // matrix entry of 16 gives (5 * 8 * 16) >> 4 = 40 in a non-intra block, made 39 and then
        // -39; the intra form gives 32, made 31 and then -31.
        int value = std::abs(level);
        value = mMbIntra ? (value * mQuantizerScale * matrix[index]) >> 3
                         : ((2 * value + 1) * mQuantizerScale * matrix[index]) >> 4;
        // Mismatch control: reconstructed values are odd.
        if ((value & 1) == 0 && value != 0) {
            value -= 1;
        }
        value = std::clamp(level < 0 ? -value : value, -2048, 2047);
        mBlock[index] = value * GetPremultipliers().value[index];
    }
    // n is 1 when scan position 0 alone was filled, so the block is flat and the short transform
    // is enough.
    PlaceBlock(block, n == 1);
}

void MpegVideoDecoder::PlaceBlock(int block, bool dc_only)
{
    const MpegPlane& plane = block < 4 ? mCurrent->y : (block == 4 ? mCurrent->cb : mCurrent->cr);
    // For luma, bit 0 of the block number moves right and bit 1 moves down, so block 3 is the
    // bottom right quarter.
    int x = block < 4 ? mMbCol * 16 + (block & 1) * 8 : mMbCol * 8;
    int y = block < 4 ? mMbRow * 16 + (block >> 1) * 8 : mMbRow * 8;
    int values[64];
    MpegInverseTransform(mBlock, dc_only, values);
    // DecodeBlock writes just the coded coefficients and counts on the rest being zero, so the
    // clearing comes before the early return.
    std::memset(mBlock, 0, sizeof(mBlock));
    if (x < 0 || y < 0 || x + 8 > plane.width || y + 8 > plane.height) {
        return;
    }
    for (int row = 0; row < 8; ++row) {
        std::uint8_t* d = plane.data + static_cast<std::size_t>(y + row) * plane.width + x;
        const int* v = values + row * 8;
        // Intra blocks replace the pixels. Others add to the prediction that PredictMacroblock has
        // already put there, which is why it runs before the blocks; the clamp keeps a sum such as
        // 250 + 20 at 255 instead of wrapping.
        if (mMbIntra) {
            for (int col = 0; col < 8; ++col) {
                d[col] = ClampPel(v[col]);
            }
        } else {
            for (int col = 0; col < 8; ++col) {
                d[col] = ClampPel(d[col] + v[col]);
            }
        }
    }
}

} // namespace render::mpeg
