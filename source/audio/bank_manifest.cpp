/*
 * Parses a bank manifest line by line into a BankManifest. ParseBankManifest strips comments,
 * splits each line into tokens and hands them to a ManifestReader, which is in one of three
 * states: waiting for the header, at top level, or inside an event. Each reading step returns an
 * empty text or a fault. The first fault ends the parse and empties the output, which is why a
 * step may store a value before checking it. Whether the named sounds and buses exist is not
 * checked here.
 */
#include "audio/bank_manifest.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

std::vector<std::string> SplitTokens(const std::string& line)
{
    std::vector<std::string> tokens;
    // Without a '#', find gives npos and substr keeps the whole line. The cut comes before the
    // split, so a '#' inside a name also ends the statement. Extraction skips all whitespace,
    // including the carriage return of a CRLF line.
    std::istringstream in(line.substr(0, line.find('#')));
    std::string token;
    while (in >> token) {
        tokens.push_back(token);
    }
    return tokens;
}

bool ParseNumber(const std::string& text, float& out)
{
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The whole token must be one finite number: "12x" stops the conversion at the x, and "inf"
    // and "nan" fail isfinite. On failure out keeps its earlier value.
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

bool ParseFlag(const std::string& text, bool& out)
{
    if (text != "0" && text != "1") {
        return false;
    }
    out = text == "1";
    return true;
}

bool ParseEffect(const std::string& text, ParameterEffect& out)
{
    if (text == "volume") {
        out = ParameterEffect::Volume;
    } else if (text == "pitch") {
        out = ParameterEffect::Pitch;
    } else if (text == "none") {
        out = ParameterEffect::None;
    } else {
        return false;
    }
    return true;
}

bool IsBusPath(const std::string& path)
{
    return path.rfind("bus:/", 0) == 0;
}

class ManifestReader
{
public:
    explicit ManifestReader(BankManifest& out) : mOut(out) {}

    // An empty text when the line was understood, else what was wrong with it.
    std::string Read(const std::vector<std::string>& t);
    bool InEvent() const { return mEvent != nullptr; }
    bool HeaderSeen() const { return mHeaderSeen; }

private:
    std::string ReadTopLevel(const std::vector<std::string>& t);
    std::string ReadEventLine(const std::vector<std::string>& t);
    std::string ReadEventItem(const std::vector<std::string>& t);

    BankManifest& mOut;
    // Points into mOut.events. It stays valid because events are appended only at top level, where
    // it is null; growing the vector while an event is open would leave it dangling.
    BankEventDef* mEvent = nullptr;
    bool mHeaderSeen = false;
};

// Needs at least one token, since the steps below read t[0] unchecked. The header has to be the
// first statement, as any other line before it is a fault.
std::string ManifestReader::Read(const std::vector<std::string>& t)
{
    if (!mHeaderSeen) {
        mHeaderSeen = t.size() == 2 && t[0] == "tolvek-bank" && t[1] == "1";
        return mHeaderSeen ? "" : "expected \"tolvek-bank 1\"";
    }
    return mEvent ? ReadEventLine(t) : ReadTopLevel(t);
}

std::string ManifestReader::ReadTopLevel(const std::vector<std::string>& t)
{
    if (t[0] == "bus" && (t.size() == 2 || t.size() == 3)) {
        // The parent is tested only for its "bus:/" prefix and not looked up, so it may be
        // declared later in the text.
        if (!IsBusPath(t[1]) || (t.size() == 3 && !IsBusPath(t[2])) || mOut.buses.size() >= kMaxBankBuses) {
            return "bad bus";
        }
        mOut.buses.push_back({t[1], t.size() == 3 ? t[2] : "bus:/"});
        return "";
    }
    if (t[0] == "event" && t.size() == 2) {
        if (mOut.events.size() >= kMaxBankEvents) {
            return "too many events";
        }
        mOut.events.emplace_back();
        mEvent = &mOut.events.back();
        mEvent->path = t[1];
        return "";
    }
    return "unknown statement \"" + t[0] + "\"";
}

std::string ManifestReader::ReadEventLine(const std::vector<std::string>& t)
{
    if (t[0] == "end" && t.size() == 1) {
        mEvent = nullptr;
        return "";
    }
    if (t[0] == "snapshot" && t.size() == 1) {
        mEvent->snapshot = true;
        return "";
    }
    return ReadEventItem(t);
}

std::string ManifestReader::ReadEventItem(const std::vector<std::string>& t)
{
    BankEventDef& e = *mEvent;
    const std::string& key = t[0];
    if (key == "sound" && t.size() == 2) {
        e.sound = t[1];
        return "";
    }
    if (key == "bus" && t.size() == 2) {
        e.bus = t[1];
        return IsBusPath(t[1]) ? "" : "bad bus";
    }
    if (key == "loop" && t.size() == 2) {
        return ParseFlag(t[1], e.loop) ? "" : "bad flag";
    }
    if (key == "spatial" && t.size() == 2) {
        return ParseFlag(t[1], e.spatial) ? "" : "bad flag";
    }
    if (key == "volume" && t.size() == 2) {
        return ParseNumber(t[1], e.volume) && e.volume >= 0.0f ? "" : "bad volume";
    }
    if (key == "distance" && t.size() == 3) {
        // The maximum must be strictly greater, so "distance 16 16" is refused and the fade range
        // always has a width above zero.
        const bool ok = ParseNumber(t[1], e.min_distance) && ParseNumber(t[2], e.max_distance) &&
                        e.min_distance >= 0.0f && e.max_distance > e.min_distance;
        return ok ? "" : "bad distance";
    }
    if (key == "tempo" && t.size() == 3) {
        // Beats are read as a float and truncated, so "tempo 120 3.5" stores 3. The range test
        // runs first and keeps the cast within 1 to 64.
        float beats = 0.0f;
        const bool ok = ParseNumber(t[1], e.tempo_bpm) && ParseNumber(t[2], beats) && e.tempo_bpm > 0.0f &&
                        e.tempo_bpm <= 1000.0f && beats >= 1.0f && beats <= 64.0f;
        if (!ok) {
            return "bad tempo";
        }
        e.beats_per_bar = static_cast<int32_t>(beats);
        return "";
    }
    // The limit is on the three lists together, 64 * 3 = 192 entries. The single-value settings
    // above return earlier and do not count; repeating one of them overwrites the previous value.
    const std::size_t items = e.properties.size() + e.markers.size() + e.parameters.size();
    if (items >= kMaxEventItems * 3) {
        return "too many items";
    }
    if (key == "property" && t.size() == 3) {
        BankProperty property{t[1]};
        e.properties.push_back(property);
        return ParseNumber(t[2], e.properties.back().value) ? "" : "bad property";
    }
    if (key == "marker" && t.size() == 3) {
        e.markers.push_back({t[1]});
        return ParseNumber(t[2], e.markers.back().ms) && e.markers.back().ms >= 0.0f ? "" : "bad marker";
    }
    if (key == "parameter" && t.size() == 4) {
        e.parameters.push_back({t[1]});
        BankParameter& parameter = e.parameters.back();
        return ParseEffect(t[2], parameter.effect) && ParseNumber(t[3], parameter.value) ? ""
                                                                                         : "bad parameter";
    }
    return "unknown event item \"" + key + "\"";
}

} // namespace

bool ParseBankManifest(const std::string& text, BankManifest& out, std::string& error)
{
    out = BankManifest();
    ManifestReader reader(out);
    std::istringstream in(text);
    std::string line;
    int32_t number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the text.
        ++number;
        const std::vector<std::string> tokens = SplitTokens(line);
        if (tokens.empty()) {
            continue;
        }
        const std::string fault = reader.Read(tokens);
        if (!fault.empty()) {
            error = "line " + std::to_string(number) + ": " + fault;
            out = BankManifest();
            return false;
        }
    }
    // Catches what no single line can show: a text without any statement, and a last event that
    // was never closed.
    if (!reader.HeaderSeen() || reader.InEvent()) {
        error = reader.HeaderSeen() ? "event without \"end\"" : "no \"tolvek-bank 1\" line";
        out = BankManifest();
        return false;
    }
    return true;
}
