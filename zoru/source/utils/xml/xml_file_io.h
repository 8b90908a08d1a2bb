#pragma once
// How the XML layer reaches files. The base library cannot call the platform's file system, which
// lives above it, so it reads and writes whole files through a hook that the platform installs at
// start. Until then plain files on disk are used.
//
// Enciphered files (".vadiriruv") are AES-128 in counter mode over the whole file: the key is the
// first 16 bytes of the first pass phrase, the initial counter block the first 16 bytes of the
// second. Deciphered, a file is the 4 bytes "TVk1", the CRC-32 (zlib's, little-endian) of the XML
// text, then the text. Files written before the check value was added decipher straight to the XML
// text; they are told apart by their first byte ('<', a blank or a byte-order mark, never 'T') and
// are still read, with a warning, since they cannot be checked.

#include <optional>
#include <string>
#include <utility>

namespace kuvo {

class IXmlFileIO
{
public:
    virtual ~IXmlFileIO() = default;
    // The whole file, or nothing when it cannot be read.
    virtual std::optional<std::string> ReadWholeFile(const std::string& path) = 0;
    // Replaces the file with the bytes; false when it could not be written completely. A failed
    // write must leave the previous file as it was.
    virtual bool WriteWholeFile(const std::string& path, const std::string& bytes) = 0;
};

// Installs the hook the XML layer uses from now on; null restores plain files. The hook must
// outlive its use; installing is safe from any thread, but should happen before loading starts.
void SetXmlFileIO(IXmlFileIO* io);
IXmlFileIO& GetXmlFileIO();

// Plain files on disk. A write goes to a temporary file in the same folder, is flushed to disk and
// then renamed over the target, so the old file survives any failure.
class CXmlDiskFileIO final : public IXmlFileIO
{
public:
    std::optional<std::string> ReadWholeFile(const std::string& path) override;
    bool WriteWholeFile(const std::string& path, const std::string& bytes) override;
};

// The two pass phrases of an enciphered file: the key text, then the counter text.
using XmlPassPhrases = std::pair<std::string, std::string>;

// Enciphers or deciphers (it is the same operation) the bytes in place. Refuses, with a logged
// error naming the file, when a phrase is shorter than 16 bytes.
bool XmlCipherInPlace(std::string& bytes, const XmlPassPhrases& pass_phrases, const std::string& file_name);

// The XML text as an enciphered file's bytes: marker, check value and text, enciphered. False (logged)
// when the pass phrases are unusable.
bool XmlSealEnciphered(std::string& text, const XmlPassPhrases& pass_phrases, const std::string& file_name);
// An enciphered file's bytes deciphered to its XML text. False, with an error naming the file, when
// the pass phrases are unusable, the marker is unknown or the text does not match its check value.
bool XmlOpenEnciphered(std::string& bytes, const XmlPassPhrases& pass_phrases, const std::string& file_name);

} // namespace kuvo
