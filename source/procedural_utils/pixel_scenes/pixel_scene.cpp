/*
 * Reads and writes lists of pixel scenes as XML and turns cached images into the packed pixels
 * that placement reads. The same XmlSerialize methods serve both directions, the archive's mode
 * choosing the branch. LoadPixelSceneList checks the path, notes the file in mReading and fills
 * the list, whose XmlSerialize calls it again for included files, so nested files are a recursion
 * over one shared list. Images come separately through LoadSceneImage, which holds them to the
 * pixel cap.
 */
#include "procedural_utils/pixel_scenes/pixel_scene.h"

#include "reflection/xml_file.h"
#include "reflection/xml_member.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/image_cache.h"

#include <algorithm>

int PIXEL_SCENE_PIXELS_MAX = 1024 * 1024;

namespace worldgen {

namespace {

// The trailing slash counts in the prefix test: "data/biome/a.xml" passes, "database/a.xml" does
// not.
constexpr const char* kAllowedRoots[] = {"data/", "??SAV/"};

// An empty table is still written, as a child without entries, and reading that child empties the
// table; when the child is absent the table keeps what it had.
void XmlColorsToMaterial(kuvo::CXmlArchive* archive, std::map<uint32_t, int32_t>& table)
{
    if (archive->IsWriting()) {
        kuvo::CXmlNode* child = kuvo::CXmlNode::CreateNewNode();
        if (child == nullptr) {
            return;
        }
        child->SetName("ColorsToMaterial");
        for (const auto& [key, value] : table) {
            kuvo::CXmlNode* entry = kuvo::CXmlNode::CreateNewNode();
            if (entry == nullptr) {
                break;
            }
            entry->SetName("CM");
            kuvo::CXmlArchive writer(entry, kuvo::CXmlArchive::kWrite);
            writer.WriteAttribute("key", kuvo::CAnyValue(static_cast<unsigned int>(key)));
            writer.WriteAttribute("value", kuvo::CAnyValue(static_cast<int>(value)));
            child->AddChild(entry);
        }
        archive->GetNode()->AddChild(child);
        return;
    }
    if (!archive->IsReading() || !archive->HasChild("ColorsToMaterial")) {
        return;
    }
    kuvo::CXmlNode* child = archive->GetChild("ColorsToMaterial");
    table.clear();
    for (int i = 0; i < child->GetChildCount(); ++i) {
        kuvo::CXmlNode* entry = child->GetChild(i);
        if (entry->GetName() != "CM") {
            continue;
        }
        kuvo::CXmlArchive reader(entry, kuvo::CXmlArchive::kRead);
        // Declared per entry, so that an attribute that is not read cannot take over the previous
        // entry's value. A repeated key keeps its last value.
        unsigned int key = 0;
        int value = 0;
        XmlMember(&reader, key, "key", IMetaData());
        XmlMember(&reader, value, "value", IMetaData());
        table[key] = value;
    }
}

// The "File" entries of "PixelSceneFiles", each read into the list before the next.
void ReadIncludedFiles(kuvo::CXmlArchive* archive, PixelSceneList& list)
{
    if (!archive->HasChild("PixelSceneFiles")) {
        return;
    }
    std::vector<std::string> files;
    kuvo::CXmlArchive reader(archive->GetChild("PixelSceneFiles"), kuvo::CXmlArchive::kRead);
    XmlVectorList<std::string>{false, &files, "File"}.XmlSerialize(&reader);
    // A refused or unreadable file is logged by LoadPixelSceneList and the loop goes on with the
    // next one.
    for (const std::string& file : files) {
        LoadPixelSceneList(list, file);
    }
}

template <typename T>
void XmlListChild(kuvo::CXmlArchive* archive, std::vector<T>& items, const char* name, const char* entry,
                  bool clear)
{
    if (archive->IsWriting()) {
        kuvo::CXmlNode* child = kuvo::CXmlNode::CreateNewNode();
        if (child == nullptr) {
            return;
        }
        child->SetName(name);
        kuvo::CXmlArchive writer(child, kuvo::CXmlArchive::kWrite);
        XmlVectorList<T>{false, &items, entry}.XmlSerialize(&writer);
        archive->GetNode()->AddChild(child);
    } else if (archive->IsReading() && archive->HasChild(name)) {
        kuvo::CXmlArchive reader(archive->GetChild(name), kuvo::CXmlArchive::kRead);
        XmlVectorList<T>{clear, &items, entry}.XmlSerialize(&reader);
    }
}

} // namespace

// Scenes that differ only in clean_area_before, DEBUG_RELOAD_ME or the colour table compare equal,
// although they can be placed differently.
bool PixelScene::operator==(const PixelScene& other) const
{
    return pos_x == other.pos_x && pos_y == other.pos_y && material_filename == other.material_filename &&
           colors_filename == other.colors_filename && background_filename == other.background_filename &&
           skip_biome_checks == other.skip_biome_checks && skip_edge_textures == other.skip_edge_textures;
}

void PixelScene::XmlSerialize(kuvo::CXmlArchive* archive)
{
    XmlMember(archive, pos_x, "pos_x", IMetaData());
    XmlMember(archive, pos_y, "pos_y", IMetaData());
    XmlMember(archive, material_filename, "material_filename", IMetaData());
    XmlMember(archive, colors_filename, "colors_filename", IMetaData());
    XmlMember(archive, background_filename, "background_filename", IMetaData());
    XmlMember(archive, skip_biome_checks, "skip_biome_checks", IMetaData());
    XmlMember(archive, skip_edge_textures, "skip_edge_textures", IMetaData());
    XmlMember(archive, clean_area_before, "clean_area_before", IMetaData());
    XmlMember(archive, DEBUG_RELOAD_ME, "DEBUG_RELOAD_ME", IMetaData());
    XmlColorsToMaterial(archive, ColorsToMaterial);
}

void PixelSceneBackground::XmlSerialize(kuvo::CXmlArchive* archive)
{
    XmlMember(archive, filename, "filename", IMetaData());
    XmlMember(archive, x, "x", IMetaData());
    XmlMember(archive, y, "y", IMetaData());
}

// The order matters: by the time the backgrounds are read, included files have added theirs, and
// this file's own replace them. If a list with three images includes one with two, three remain;
// without a "BackgroundImages" child of its own, the included two stay.
void PixelSceneList::XmlSerialize(kuvo::CXmlArchive* archive)
{
    XmlListChild(archive, mBufferedPixelScenes, "mBufferedPixelScenes", "PixelScene", false);
    XmlListChild(archive, mOldPixelScenes, "mOldPixelScenes", "PixelScene", false);
    if (archive->IsWriting()) {
        // Scenes from included files are already in the two scene vectors, so writing the file
        // names as well would append those scenes a second time on the next read.
        std::vector<std::string> none;
        XmlListChild(archive, none, "PixelSceneFiles", "File", false);
    } else if (archive->IsReading()) {
        ReadIncludedFiles(archive, *this);
    }
    XmlListChild(archive, mBackgroundImages, "BackgroundImages", "Image", true);
}

bool IsPixelScenePathAllowed(const std::string& path)
{
    if (path.find("..") != std::string::npos || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos) {
        return false;
    }
    return std::any_of(std::begin(kAllowedRoots), std::end(kAllowedRoots),
                       [&path](const char* root) { return path.rfind(root, 0) == 0; });
}

// mReading works as a stack of the files now open, not a record of those done. If A includes B and
// C and both include D, D is read twice and its scenes are appended twice; only D including A, B
// or itself while they are open is refused.
bool LoadPixelSceneList(PixelSceneList& list, const std::string& file)
{
    if (!IsPixelScenePathAllowed(file)) {
        logger_error << "Pixel scene list refused, outside the data and save folders: " << file << "\n";
        return false;
    }
    if (std::find(list.mReading.begin(), list.mReading.end(), file) != list.mReading.end()) {
        logger_error << "Pixel scene list includes itself: " << file << "\n";
        return false;
    }
    list.mReading.push_back(file);
    const bool read = LoadXmlFile(list, file);
    // Popped before the result is looked at, so that a failed read does not leave the file marked
    // as open and block a later attempt.
    list.mReading.pop_back();
    if (!read) {
        logger_error << "Couldn't read pixel scene list: " << file << "\n";
    }
    return read;
}

bool SavePixelSceneList(const PixelSceneList& list, const std::string& file)
{
    return SaveXmlFile(list, file, "PixelScenes", false);
}

namespace {

// Whether a picture of width x height is within PIXEL_SCENE_PIXELS_MAX; logged, naming the file and the
// cap, when it is not.
bool IsSceneWithinCap(const std::string& file, int width, int height)
{
    // Widened before multiplying: 65536 x 65536 would overflow a 32-bit int. A picture exactly at
    // the cap, such as 1024 x 1024 with the default, passes.
    if (static_cast<int64_t>(width) * height <= PIXEL_SCENE_PIXELS_MAX) {
        return true;
    }
    logger_error << "Pixel scene image " << file << " is " << width << " x " << height << " pixels, more than "
                 << PIXEL_SCENE_PIXELS_MAX << " (PIXEL_SCENE_PIXELS_MAX): refused\n";
    return false;
}

} // namespace

std::shared_ptr<const SceneImage> LoadSceneImage(const std::string& file, bool* refused)
{
    if (refused) {
        *refused = false;
    }
    // Checked from the header first, so that a picture past the cap is never decoded; and again after
    // the load, which may have found the file changed.
    int width = 0;
    int height = 0;
    std::shared_ptr<const CachedImage> cached;
    // When the size cannot be read beforehand the load is still tried, and the check below judges
    // the size it yields. If the header check refuses, cached stays null and the test below stops
    // there, so the refusal is logged once.
    if (!ReadImageCachedSize(file, &width, &height) || IsSceneWithinCap(file, width, height)) {
        cached = LoadImageCached(file);
        width = cached->GetWidth();
        height = cached->GetHeight();
    }
    if (!cached || !IsSceneWithinCap(file, width, height)) {
        if (refused) {
            *refused = true;
        }
        return std::make_shared<SceneImage>(0, 0);
    }
    auto packed = std::make_shared<SceneImage>(cached->GetWidth(), cached->GetHeight());
    for (int32_t i = 0; i < cached->GetSize(); ++i) {
        const uint32_t c = cached->GetData()[i];
        // Swaps the lowest and third bytes and keeps the other two: 0xFF112233 becomes 0xFF332211.
        // The cached image itself is not changed.
        packed->GetData()[i] = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
    }
    return packed;
}

} // namespace worldgen
