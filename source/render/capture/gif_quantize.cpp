// The GIF writer's colour quantiser, a one-dimensional self-organising map of one neuron per colour
// over colours scaled by 16, and the error-diffusion mapping of pixels to the palette it builds. Every
// frame, small or of few colours, goes through the map alone. All arithmetic is integer with truncating
// division, so a frame always gives the same file.
#include "render/capture/gif_writer.h"

#include <algorithm>
#include <cstdlib>

namespace render {

namespace {

// All four are odd primes, so when one does not divide byte_count it does not divide the pixel
// count either, and a walk of that many pixels at a time visits every pixel before it repeats.
constexpr int kGifPrimes[] = {499, 491, 487, 503};
constexpr int kGifMaxNeurons = 256;

// Neurons sit on a line by index. SetRadius prepares the neighbour weights, Contest picks the
// neuron for a sample and Move pulls it and its neighbours towards the sample; only the first
// count entries are live. For each neuron, bias + 1024 * frequency stays constant, so a change to
// one needs the matching change to the other.
struct GifNetwork
{
    int colour[kGifMaxNeurons][3];
    int frequency[kGifMaxNeurons];
    int bias[kGifMaxNeurons];
    int weight[kGifMaxNeurons];
    int count = 0;
    int rad = 0;

    void SetRadius(int radius, int alpha)
    {
        // The radius is held in 64ths of a neuron. A whole radius of 1 or less becomes 0, and then
        // Move shifts the winner alone.
        rad = radius / 64;
        if (rad <= 1) {
            rad = 0;
        }
        for (int i = 0; i < rad; ++i) {
            // The weight falls off as a parabola and carries alpha in it. With alpha 1024 and rad
            // 32, weight[16] is 1024 * 192 = 196608, which Move divides by 262144 to pull three
            // quarters of the way.
            weight[i] = alpha * (((rad * rad - i * i) * 256) / (rad * rad));
        }
    }

    // The best neuron by distance less bias; every neuron's frequency and bias move on.
    int Contest(const int* c)
    {
        int best = 0x7fffffff;
        int best_biased = 0x7fffffff;
        int nearest = 0;
        int chosen = 0;
        for (int i = 0; i < count; ++i) {
            const int distance =
                std::abs(colour[i][0] - c[0]) + std::abs(colour[i][1] - c[1]) + std::abs(colour[i][2] - c[2]);
            if (distance < best) {
                best = distance;
                nearest = i;
            }
            // 4096 turns bias into distance units. Each win as nearest takes 65536 off the bias,
            // which adds 16 to the later biased distance, one 8-bit step of one channel, so
            // neurons that win often give way to others.
            const int biased = distance - bias[i] / 4096;
            if (biased < best_biased) {
                best_biased = biased;
                chosen = i;
            }
            // Truncation makes this 0 while the frequency is below 1024, so a rarely used neuron
            // neither decays nor gains bias.
            const int step = frequency[i] / 1024;
            frequency[i] -= step;
            bias[i] += step * 1024;
        }
        // The plain nearest neuron pays for the win, even when bias made another one the returned
        // choice.
        frequency[nearest] += 64;
        bias[nearest] -= 65536;
        return chosen;
    }

    void Move(int j, const int* c, int alpha)
    {
        for (int k = 0; k < 3; ++k) {
            colour[j][k] -= (colour[j][k] - c[k]) * alpha / 1024;
        }
        if (rad <= 0) {
            return;
        }
        // Both limits are exclusive and keep m below rad, so the loop reads only weights that
        // SetRadius has filled and stays inside the live neurons.
        const int high = std::min(j + rad, count);
        const int low = std::max(j - rad, -1);
        auto pull = [&](int i, int w) {
            for (int k = 0; k < 3; ++k) {
                colour[i][k] -= (colour[i][k] - c[k]) * w / 262144;
            }
        };
        for (int m = 1, up = j + 1, down = j - 1; up < high || down > low; ++m, ++up, --down) {
            if (up < high) {
                pull(up, weight[m]);
            }
            if (down > low) {
                pull(down, weight[m]);
            }
        }
    }
};

int GifSampleStep(int byte_count)
{
    // The last prime that passes wins, so 503 is preferred. For 40000 bytes, 40000 % 503 is 263,
    // and the step is 2012 bytes. A buffer too small for any prime is walked pixel by pixel.
    int step = 4;
    for (int prime : kGifPrimes) {
        if (byte_count > 4 * prime && byte_count % prime != 0) {
            step = 4 * prime;
        }
    }
    return step;
}

int ClampGifChannel(int value)
{
    return std::clamp(value, 0, 255);
}

// The self-organising map's palette.
void GifLearnPalette(const std::uint8_t* pixels, int byte_count, int sample_factor, std::uint8_t* palette_out,
                     int colour_count)
{
    // The network is reused by later calls on the same thread, so the loop below has to reset
    // every live neuron before learning starts.
    static thread_local GifNetwork net;
    net.count = std::clamp(colour_count, 1, kGifMaxNeurons);
    for (int i = 0; i < net.count; ++i) {
        // The neurons start as a grey ramp in the scaled range: with 256 of them the values are 0,
        // 16, 32 and so on up to 4080.
        const int grey = (i * 4096) / net.count;
        net.colour[i][0] = net.colour[i][1] = net.colour[i][2] = grey;
        net.frequency[i] = 65536 / net.count;
        net.bias[i] = 0;
    }
    sample_factor = std::clamp(sample_factor, 1, 30);
    const int step = GifSampleStep(byte_count);
    if (step == 4) {
        sample_factor = 1;
    }
    const int divisor = 30 + (sample_factor - 1) / 3;
    const int samples = byte_count / (4 * sample_factor);
    // Alpha and radius shrink about a hundred times over the run. The floor of 1 keeps the modulo
    // below from dividing by zero when there are fewer than 100 samples.
    const int delta = std::max(samples / 100, 1);
    int alpha = 1024;
    int radius = (net.count / 8) * 64;
    net.SetRadius(radius, alpha);
    int position = 0;
    for (int i = 0; i < samples && byte_count >= 4; ++i) {
        const int c[3] = {pixels[position] * 16, pixels[position + 1] * 16, pixels[position + 2] * 16};
        net.Move(net.Contest(c), c, alpha);
        position += step;
        // The walk wraps round the buffer. With byte_count a multiple of 4 it stays on pixel
        // boundaries.
        while (position >= byte_count) {
            position -= byte_count;
        }
        if ((i + 1) % delta == 0) {
            // Truncation stops the decay once alpha is below the divisor, so alpha never reaches
            // 0.
            alpha -= alpha / divisor;
            radius -= radius / 30;
            net.SetRadius(radius, alpha);
        }
    }
    for (int i = 0; i < net.count; ++i) {
        for (int k = 0; k < 3; ++k) {
            palette_out[i * 3 + k] = static_cast<std::uint8_t>(ClampGifChannel(net.colour[i][k] >> 4));
        }
    }
}

} // namespace

// palette_out needs room for three bytes per colour after the clamp to 1 to 256; bytes beyond that
// are left as they were.
void GifQuantize(const std::uint8_t* pixels, int byte_count, int sample_factor, std::uint8_t* palette_out,
                 int colour_count)
{
    GifLearnPalette(pixels, byte_count, sample_factor, palette_out, std::clamp(colour_count, 1, kGifMaxNeurons));
}

std::vector<std::uint8_t> GifMapPixels(const std::uint8_t* pixels, int width, int height,
                                       const std::uint8_t* palette, int colour_count)
{
    const int count = width * height;
    // The copy is in int and takes the diffused error, so later pixels are matched on their
    // corrected colour, not on the source colour.
    std::vector<int> work(pixels, pixels + static_cast<std::size_t>(count) * 4);
    std::vector<std::uint8_t> indices(count);
    const int total = count * 4;
    auto spread = [&](int at, const int* error, int weight) {
        for (int k = 0; k < 3; ++k) {
            // Each share is truncated and the sum clamped at once, so some error is dropped: an
            // error of 10 spreads as 4, 1, 3 and 0. The clamp also keeps the squared distances
            // small, at most 195075.
            work[at + k] = ClampGifChannel(work[at + k] + error[k] * weight / 16);
        }
    };
    for (int p = 0; p < count; ++p) {
        const int at = p * 4;
        int best = 0;
        int best_distance = 0x7fffffff;
        for (int i = 0; i < colour_count; ++i) {
            const int dr = work[at] - palette[i * 3];
            const int dg = work[at + 1] - palette[i * 3 + 1];
            const int db = work[at + 2] - palette[i * 3 + 2];
            const int distance = dr * dr + dg * dg + db * db;
            // Equal distances keep the lower index. An index has to fit in a byte, so colour_count
            // may not exceed 256.
            if (distance < best_distance) {
                best_distance = distance;
                best = i;
            }
        }
        indices[p] = static_cast<std::uint8_t>(best);
        const int error[3] = {work[at] - palette[best * 3], work[at + 1] - palette[best * 3 + 1],
                              work[at + 2] - palette[best * 3 + 2]};
        // Positions in the flat buffer: a row's last error flows into the next row's first pixel.
        if (at + 4 < total) {
            spread(at + 4, error, 7);
        }
        // The pixel below right is the farthest of the three, so this one test keeps all of them
        // inside the buffer.
        if (at + 4 * width + 4 < total) {
            spread(at + 4 * width - 4, error, 3);
            spread(at + 4 * width, error, 5);
            spread(at + 4 * width + 4, error, 1);
        }
    }
    return indices;
}

} // namespace render
