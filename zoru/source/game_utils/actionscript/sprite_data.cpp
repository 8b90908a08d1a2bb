/*
 * Reads and writes sprite records through one Serialize method per type and turns marker pixels in
 * a second image into hotspot positions. Reading runs in a fixed order: plain fields, animations,
 * removal of the unplayable ones, children, hotspots and last the image scan, which needs both the
 * animation list and the hotspot list. A SpriteData owns its children through raw pointers, so the
 * destructor and Reset both delete them.
 */
#include "game_utils/actionscript/sprite_data.h"

#include "utils/logger/logger.h"
#include "zoru/image_file.h"

#include <algorithm>

namespace as {

void Hotspot::Serialize(XmlRecordArchive& archive)
{
    XmlColorAttribute(archive, color, "color");
    archive.Field("name", name);
}

SpriteData::~SpriteData()
{
    // Each child deletes its own children in turn, so deleting the root frees the whole tree.
    for (SpriteData* child : children) {
        delete child;
    }
}

void SpriteData::Reset()
{
    filename.clear();
    name.clear();
    offset_x = 0.0f;
    offset_y = 0.0f;
    // These values repeat the member initialisers in the header; a default changed in one place
    // has to be changed in the other.
    scale_x = 1.0f;
    scale_y = 1.0f;
    position_x = 0.0f;
    position_y = 0.0f;
    angle = 0.0f;
    default_animation.clear();
    color_r = 1.0f;
    color_g = 1.0f;
    color_b = 1.0f;
    color_a = 1.0f;
    rect_animations.clear();
    for (SpriteData* child : children) {
        delete child;
    }
    // Without this the list would keep deleted pointers, and the destructor would delete them a
    // second time.
    children.clear();
}

namespace {

void DropFaultyAnimations(std::vector<RectAnimation>& animations, const std::string& sprite_name)
{
    const auto faulty = [&](const RectAnimation& animation) {
        const std::string fault = animation.FindFault();
        if (fault.empty()) {
            return false;
        }
        logger_error << "Error! Sprite " << sprite_name << ": rect animation " << animation.name
                     << " refused: " << fault << "\n";
        return true;
    };
    animations.erase(std::remove_if(animations.begin(), animations.end(), faulty), animations.end());
}

} // namespace

void SpriteData::Serialize(XmlRecordArchive& archive)
{
    archive.Field("filename", filename);
    archive.Field("name", name);
    archive.Field("offset_x", offset_x);
    archive.Field("offset_y", offset_y);
    archive.Field("scale_x", scale_x);
    archive.Field("scale_y", scale_y);
    archive.Field("position_x", position_x);
    archive.Field("position_y", position_y);
    archive.Field("angle", angle);
    archive.Field("default_animation", default_animation);
    archive.Field("color_r", color_r);
    archive.Field("color_g", color_g);
    archive.Field("color_b", color_b);
    archive.Field("color_a", color_a);
    XmlVectorSerializer(archive, rect_animations, "RectAnimation");
    // The name has been read by now, so the log line can say which sprite is meant. Animations
    // dropped here are also never seen by the hotspot scan below.
    if (archive.IsReading()) {
        DropFaultyAnimations(rect_animations, name);
    }
    XmlPointerVectorSerializer(archive, children, "Sprite");
    archive.Field("hotspots_filename", hotspots_filename);
    XmlVectorSerializer(archive, hotspots, "Hotspot");
    if (archive.IsReading() && !hotspots_filename.empty()) {
        ScanHotspots();
    }
}

void SpriteData::ScanHotspots()
{
    // A file that cannot be loaded is logged by the loader and scans as a 0 x 0 image.
    kuvo::CArray2D<std::uint32_t> image;
    zoru::LoadImage(hotspots_filename, image, true);
    // For a 0 x 0 image every animation still gets one track per hotspot, each without positions.
    ScanHotspotImage(image, hotspots, rect_animations);
}

namespace {

// Gives a full byte for each of red, green and blue that is not zero in the colour, so a zero
// channel is not compared. For 0x00FF0000 the mask is 0x00FF0000, and a pixel 0xFFFF1234 matches
// because only its red is looked at.
std::uint32_t HotspotMask(std::uint32_t color)
{
    std::uint32_t mask = 0;
    for (std::uint32_t byte_mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu}) {
        if ((color & byte_mask) != 0) {
            mask |= byte_mask;
        }
    }
    return mask;
}

} // namespace

void ScanHotspotImage(const kuvo::CArray2D<std::uint32_t>& image, const std::vector<Hotspot>& hotspots,
                      std::vector<RectAnimation>& animations)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const std::size_t hotspot_count = hotspots.size();
    for (RectAnimation& animation : animations) {
        // New tracks go behind those already there, so track first_track + k belongs to
        // hotspots[k].
        const std::size_t first_track = animation.hotspot_tracks.size();
        for (const Hotspot& hotspot : hotspots) {
            animation.hotspot_tracks.push_back(HotspotTrack{hotspot.name, {}});
        }
        // A frame without a match adds no point, so the index of a position in its track need not
        // be the frame number.
        for (int n = 0; n < animation.frame_count; ++n) {
            const RectF rect = animation.GetFrameRect(n);
            const int fx = static_cast<int>(rect.x);
            const int fy = static_cast<int>(rect.y);
            const int x0 = std::min(fx, width);
            const int y0 = std::min(fy, height);
            // Cuts the frame at the image edge: with x 90, width 20 and an image 100 wide, columns
            // 90 to 99 are scanned. A frame at x -5 starts at column 0, which is recorded as 5.
            const int x1 = std::min(fx + static_cast<int>(rect.w), width);
            const int y1 = std::min(fy + static_cast<int>(rect.h), height);
            std::size_t matches = 0;
            // Pixels left of or above the image are not scanned; points stay relative to the frame.
            for (int y = std::max(y0, 0); y < y1 && matches < hotspot_count; ++y) {
                for (int x = std::max(x0, 0); x < x1 && matches < hotspot_count; ++x) {
                    const std::uint32_t pixel = image.Get(x, y);
                    // A fully transparent pixel never counts as a marker, whatever its colour bits
                    // hold.
                    if ((pixel >> 24) == 0) {
                        continue;
                    }
                    for (std::size_t k = 0; k < hotspot_count; ++k) {
                        if ((pixel & HotspotMask(hotspots[k].color)) != hotspots[k].color) {
                            continue;
                        }
                        animation.hotspot_tracks[first_track + k].positions.emplace_back(x - x0, y - y0);
                        ++matches;
                        if (matches == hotspot_count) {
                            break;
                        }
                    }
                }
            }
        }
    }
}

} // namespace as
