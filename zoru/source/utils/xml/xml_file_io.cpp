/*
 * Moves whole files between memory and disk, and wraps XML text in an enciphered form with a check
 * value. The two jobs are independent: the disk class knows nothing of ciphers, and sealing and
 * opening work on a string in memory, so any installed IXmlFileIO can carry enciphered files.
 * Sealing takes the checksum of the plain text, puts the head in front and enciphers both; opening
 * undoes these steps in reverse. The state shared between threads is the installed hook and the
 * counter for temporary names, both atomic.
 */
#include "utils/xml/xml_file_io.h"

#include "utils/crypto/aes.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace kuvo {

namespace {

// Not owned; null stands for plain disk files.
std::atomic<IXmlFileIO*> sInstalledIO{nullptr};

constexpr char kSealMarker[] = "TVk1";
// Given separately because the array also holds a terminating zero, which does not go into the
// file.
constexpr std::size_t kSealMarkerSize = 4;
constexpr std::size_t kSealHeadSize = kSealMarkerSize + 4; // marker, CRC-32 little-endian

std::uint32_t TextChecksum(const char* text, std::size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB - 1 per call.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    for (std::size_t at = 0; at < size; at += kPiece) {
        const std::size_t length = std::min(kPiece, size - at);
        // Passing the previous result back in makes the pieces give the same value as one call
        // over the whole text.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(text + at), static_cast<uInt>(length));
    }
    return static_cast<std::uint32_t>(crc);
}

// The deciphered text of a file written before the check value: XML starts with one of these.
bool LooksLikeUncheckedXml(const std::string& bytes)
{
    if (bytes.empty()) {
        return false;
    }
    // A plain char may be signed, and then the byte 0xEF would be negative and never equal 0xEF.
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    return first == '<' || first == ' ' || first == '\t' || first == '\r' || first == '\n' || first == 0xEF;
}

// Closes the descriptor when it goes out of scope.
class CFileDescriptor
{
public:
    // Takes ownership of the descriptor; a negative one from a failed open is accepted and never
    // closed.
    explicit CFileDescriptor(int fd) : mFd(fd) {}
    ~CFileDescriptor()
    {
        if (mFd >= 0) {
            ::close(mFd);
        }
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return mFd; }
    // Closes now and tells whether closing succeeded (a late write error shows up here).
    bool Close()
    {
        const int fd = mFd;
        // Cleared first so that the destructor does not close the number again, when another
        // thread may already have been given it.
        mFd = -1;
        return ::close(fd) == 0;
    }

private:
    int mFd;
};

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may accept fewer bytes than asked, so the loop carries on from what was taken.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too, otherwise a write that makes no progress would loop for
        // ever.
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// A name beside the target that no other writer, in this process or another, is using.
std::string MakeTemporaryName(const std::string& path)
{
    static std::atomic<unsigned> sCounter{0};
    // Staying in the target's folder keeps both names on one file system, which rename needs. The
    // first write of "a.xml" in process 812 uses "a.xml.tmp812_0".
    return path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(sCounter++);
}

bool WriteTemporaryFile(const std::string& temporary, const std::string& bytes)
{
    // O_EXCL makes the open fail when the name already exists, rather than write into someone
    // else's file.
    CFileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.Get() < 0) {
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    const bool written = WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    // Close stands first so that it runs even after a failed write.
    return file.Close() && written;
}

} // namespace

void SetXmlFileIO(IXmlFileIO* io)
{
    sInstalledIO.store(io);
}

IXmlFileIO& GetXmlFileIO()
{
    static CXmlDiskFileIO sDisk;
    // Loaded once, so that the test and the use see the same pointer even if another thread
    // installs a hook in between.
    IXmlFileIO* installed = sInstalledIO.load();
    return installed != nullptr ? *installed : sDisk;
}

std::optional<std::string> CXmlDiskFileIO::ReadWholeFile(const std::string& path)
{
    CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        // End of file. An empty file gives an empty string, which callers can tell from the
        // nullopt of a failed read.
        if (n == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

bool CXmlDiskFileIO::WriteWholeFile(const std::string& path, const std::string& bytes)
{
    const std::string temporary = MakeTemporaryName(path);
    // The rename is reached only when the temporary file is complete, and it replaces the target
    // in one step.
    if (!WriteTemporaryFile(temporary, bytes) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool XmlCipherInPlace(std::string& bytes, const XmlPassPhrases& pass_phrases, const std::string& file_name)
{
    // The cipher receives bare pointers without lengths, so this must be checked before it is set
    // up. On refusal the bytes are unchanged.
    if (pass_phrases.first.size() < kAESBlockSize || pass_phrases.second.size() < kAESBlockSize) {
        logger_error << "Error! Pass phrases of " + file_name + " are shorter than 16 bytes\n";
        return false;
    }
    AESContext context;
    AESInitContextIV(context, pass_phrases.first.data(), pass_phrases.second.data());
    // In pieces a multiple of 16 bytes long, so that the key stream runs on as in one call.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::size_t length = std::min(kPiece, bytes.size() - at);
        AESCryptBufferCTR(context, bytes.data() + at, static_cast<uint32_t>(length));
    }
    return true;
}

bool XmlSealEnciphered(std::string& text, const XmlPassPhrases& pass_phrases, const std::string& file_name)
{
    const std::uint32_t crc = TextChecksum(text.data(), text.size());
    std::string head(kSealMarker, kSealMarkerSize);
    for (int shift = 0; shift < 32; shift += 8) {
        // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
        head.push_back(static_cast<char>((crc >> shift) & 0xFF));
    }
    text.insert(0, head);
    return XmlCipherInPlace(text, pass_phrases, file_name);
}

bool XmlOpenEnciphered(std::string& bytes, const XmlPassPhrases& pass_phrases, const std::string& file_name)
{
    if (!XmlCipherInPlace(bytes, pass_phrases, file_name)) {
        return false;
    }
    // A wrong key makes deciphering yield noise rather than fail, so the marker is what shows that
    // the phrases fit. Exactly 8 bytes is a valid seal of an empty text.
    if (bytes.size() >= kSealHeadSize && bytes.compare(0, kSealMarkerSize, kSealMarker) == 0) {
        std::uint32_t stored = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // Without the step through unsigned char, a byte of 0x80 or more could be
            // sign-extended and set all the higher bits.
            stored |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[kSealMarkerSize + i]))
                      << (8 * i);
        }
        if (stored != TextChecksum(bytes.data() + kSealHeadSize, bytes.size() - kSealHeadSize)) {
            logger_error << "Error! " + file_name + " is damaged: its text does not match its check value\n";
            return false;
        }
        bytes.erase(0, kSealHeadSize);
        return true;
    }
    if (LooksLikeUncheckedXml(bytes)) {
        logger_warning << "Warning: " + file_name +
                              " carries no check value (an older file); read unchecked\n";
        return true;
    }
    logger_error << "Error! " + file_name + " is damaged or enciphered with other pass phrases\n";
    return false;
}

} // namespace kuvo
