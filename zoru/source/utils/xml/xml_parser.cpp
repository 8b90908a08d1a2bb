#include "utils/xml/xml_parser.h"

#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_entities.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kuvo {

namespace {

// [SECTION] Scanner
// The text always ends with a zero byte (std::string guarantees one after its last character), and
// every look-ahead stops at the first zero, so no reading ever passes the end.

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool EndsBareWord(char c)
{
    return c == '\0' || IsBlank(c) || c == '/' || c == '<' || c == '=' || c == '>';
}

// The position just after the next `terminator` from `from`, or the zero byte when there is none.
const char* SkipPast(const char* from, std::string_view terminator)
{
    for (const char* at = from; *at != '\0'; ++at) {
        std::size_t matched = 0;
        while (matched < terminator.size() && at[matched] == terminator[matched]) {
            ++matched;
        }
        if (matched == terminator.size()) {
            return at + matched;
        }
    }
    return from + std::char_traits<char>::length(from);
}

// Whether the construct from `markup` to `end` ends with its own terminator.
bool EndsWithTerminator(const char* markup, const char* end)
{
    const std::string_view text(markup, static_cast<std::size_t>(end - markup));
    if (text.size() >= 4 && text.compare(0, 4, "<!--") == 0) {
        return text.size() >= 7 && text.ends_with("-->");
    }
    if (text.size() >= 9 && text.compare(0, 9, "<![CDATA[") == 0) {
        return text.size() >= 12 && text.ends_with("]]>");
    }
    return text.size() >= 3 && text.ends_with(text[1] == '?' ? "?>" : ">");
}

bool StartsWith(const char* at, std::string_view prefix)
{
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (at[i] != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool IsCData(const char* at)
{
    return StartsWith(at, "<![CDATA[");
}

// The position after a document type declaration at `at`, its internal subset ("[...]") with its
// quoted strings and comments included; `declares` is set when the subset declares entities or
// attribute lists (defaults), which a standard parser would apply to the tree and this reader does not.
const char* SkipDocumentType(const char* at, bool& declares)
{
    at += 2;
    char quote = 0;
    int depth = 0;
    for (; *at != '\0'; ++at) {
        if (quote != 0) {
            quote = *at == quote ? 0 : quote;
        } else if (depth > 0 && StartsWith(at, "<!--")) {
            at = SkipPast(at + 4, "-->") - 1;
        } else if (depth > 0 && (StartsWith(at, "<!ENTITY") || StartsWith(at, "<!ATTLIST"))) {
            declares = true;
        } else if (*at == '"' || *at == '\'') {
            quote = *at;
        } else if (*at == '[') {
            ++depth;
        } else if (*at == ']') {
            depth = std::max(depth - 1, 0);
        } else if (*at == '>' && depth == 0) {
            return at + 1;
        }
        if (*at == '\0') {
            break;
        }
    }
    return at;
}

// What the skip of blanks and markup met that a caller reports.
struct SkipNotes
{
    const char* unclosed = nullptr;     // a construct that ran to the end of the text
    const char* declarations = nullptr; // a document type whose internal subset declares something
    const char* dashed = nullptr;       // a comment that holds "--" or ends with "--->"
};

// Whether a whole comment from `markup` to `end` holds "--" in its text, or a "-" right before its end.
bool IsDashedComment(const char* markup, const char* end)
{
    if (!EndsWithTerminator(markup, end)) {
        return false;
    }
    const std::string_view body(markup + 4, static_cast<std::size_t>(end - markup - 7));
    return body.find("--") != std::string_view::npos || (!body.empty() && body.back() == '-');
}

// Skips blanks, comments, other "<!" constructs (not a CDATA section, which is content) and
// processing instructions, in any order. When `blanks` is given the blank characters passed over are
// appended to it; when `notes` is given they are filled in.
const char* SkipBlanksAndMarkup(const char* at, std::string* blanks, SkipNotes* notes = nullptr)
{
    for (;;) {
        const char* markup = at;
        if (IsBlank(*at)) {
            if (blanks != nullptr) {
                blanks->push_back(*at);
            }
            ++at;
            continue;
        }
        bool declares = false;
        if (at[0] == '<' && at[1] == '!' && at[2] == '-' && at[3] == '-') {
            at = SkipPast(at + 4, "-->");
            if (notes != nullptr && notes->dashed == nullptr && IsDashedComment(markup, at)) {
                notes->dashed = markup;
            }
        } else if (IsCData(at)) {
            return at;
        } else if (StartsWith(at, "<!DOCTYPE")) {
            at = SkipDocumentType(at, declares);
        } else if (at[0] == '<' && at[1] == '!') {
            at = SkipPast(at + 2, ">");
        } else if (at[0] == '<' && at[1] == '?') {
            at = SkipPast(at + 2, "?>");
        } else {
            return at;
        }
        if (notes != nullptr && *at == '\0' && !EndsWithTerminator(markup, at)) {
            notes->unclosed = markup;
        }
        if (notes != nullptr && declares) {
            notes->declarations = markup;
        }
    }
}

// What a construct starting at `markup` is, for the report of a text that ends inside it.
std::string MarkupKind(const char* markup)
{
    if (markup[1] == '?') {
        return "a processing instruction";
    }
    if (IsCData(markup)) {
        return "a CDATA section";
    }
    return markup[2] == '-' && markup[3] == '-' ? "a comment" : "a declaration";
}

enum class TokenKind {
    Open,
    Close,
    Slash,
    Equals,
    Text,
    End,
};

struct Token
{
    TokenKind kind = TokenKind::End;
    const char* text = nullptr; // into the buffer: a quoted string without its quotes
    std::size_t length = 0;
    const char* skipped = nullptr; // where the skip before the token began: content keeps its blanks
    bool cdata = false;            // the text of a CDATA section: taken as it stands, nothing decoded

    std::string_view View() const { return {text, length}; }
    std::string String() const { return std::string(View()); }
};

class CScanner
{
public:
    CScanner(const char* text, const char* end, const char* file_name, int& error_count)
        : mStart(text), mAt(text), mEnd(end), mFileName(file_name), mErrorCount(error_count)
    {
    }

    // The next token of an element's content: there a quote is a character like any other.
    Token NextContent()
    {
        mInContent = true;
        const Token token = Next();
        mInContent = false;
        return token;
    }

    Token Next()
    {
        if (mEnded) {
            return {TokenKind::End, mAt, 0, mAt};
        }
        const char* skipped = mAt;
        SkipNotes notes;
        mAt = SkipBlanksAndMarkup(mAt, nullptr, &notes);
        if (notes.declarations != nullptr) {
            ReportErrorAt(notes.declarations, "The document type declares entities or attribute defaults, "
                                              "which this reader does not apply");
        }
        if (notes.dashed != nullptr) {
            ReportErrorAt(notes.dashed, "A comment holds '--', which XML allows only at its end");
        }
        const char* start = mAt;
        switch (*mAt) {
        case '\0':
            if (notes.unclosed != nullptr) {
                ReportErrorAt(notes.unclosed,
                              "The text ended inside " + MarkupKind(notes.unclosed) + " begun on this line");
            }
            mEnded = true;
            return {TokenKind::End, start, 0, skipped};
        case '<':
            if (IsCData(mAt)) {
                return CData(skipped);
            }
            return Single(TokenKind::Open, skipped);
        case '>':
            return Single(TokenKind::Close, skipped);
        case '/':
            return Single(TokenKind::Slash, skipped);
        case '=':
            return Single(TokenKind::Equals, skipped);
        case '"':
            if (!mInContent) {
                return Quoted(skipped);
            }
            ++mAt;
            [[fallthrough]];
        default:
            while (!EndsBareWord(*mAt)) {
                ++mAt;
            }
            return {TokenKind::Text, start, static_cast<std::size_t>(mAt - start), skipped};
        }
    }

    // The next token where an attribute value stands: a value may also be quoted with apostrophes.
    Token NextValue()
    {
        const char* skipped = mAt;
        mAt = SkipBlanksAndMarkup(mAt, nullptr);
        return *mAt == '\'' ? Quoted(skipped, '\'') : Next();
    }

    // The next character, not yet read.
    char Peek() const { return *mAt; }
    void SkipCharacter()
    {
        if (*mAt != '\0') {
            ++mAt;
        }
    }
    // Ends the text here: every later token is the end.
    void Stop()
    {
        mEnded = true;
        mStopped = true;
    }
    // Whether the end came from Stop rather than from the end of the text.
    bool WasStopped() const { return mStopped; }
    // Whether the reading stands on a zero byte inside the text rather than after its last byte.
    bool IsOnZeroByte() const { return mAt < mEnd; }

    void ReportError(const std::string& message) const { ReportErrorAt(mAt, message); }

    void ReportErrorAt(const char* at, const std::string& message) const
    {
        const auto line = std::count(mStart, at, '\n');
        ++mErrorCount;
        logger << "XML error in file(" + std::string(mFileName) + ") at line (" + std::to_string(line) + ")" +
                      message + "\n";
    }

private:
    Token Single(TokenKind kind, const char* skipped) { return {kind, mAt++, 1, skipped}; }

    Token Quoted(const char* skipped, char quote = '"')
    {
        const char* begin = ++mAt;
        while (*mAt != '\0' && *mAt != quote) {
            ++mAt;
        }
        if (*mAt == '\0') {
            ReportErrorAt(begin - 1, "The text ended inside a quoted value begun on this line");
        }
        const Token token{TokenKind::Text, begin, static_cast<std::size_t>(mAt - begin), skipped};
        SkipCharacter();
        return token;
    }

    // The text of the CDATA section at the reading position; one cut short is reported and kept.
    Token CData(const char* skipped)
    {
        const char* begin = mAt + 9;
        const char* end = SkipPast(begin, "]]>");
        const bool closed = EndsWithTerminator(mAt, end);
        if (!closed) {
            ReportErrorAt(mAt, "The text ended inside a CDATA section begun on this line");
        }
        mAt = end;
        Token token{TokenKind::Text, begin, static_cast<std::size_t>(end - begin - (closed ? 3 : 0)),
                    skipped};
        token.cdata = true;
        return token;
    }

    const char* mStart;
    const char* mAt;
    const char* mEnd;
    const char* mFileName;
    int& mErrorCount; // the parser's count of reported problems
    bool mEnded = false;
    bool mStopped = false;
    bool mInContent = false;
};

// [SECTION] Element builder
// Holds the element whose start tag is being read until the tree needs it: the node is made when
// its first child starts or when it ends, with the attributes and the content gathered so far.

std::string JoinContent(const std::vector<Token>& tokens, bool keep_leading_blanks)
{
    std::string text;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0 || keep_leading_blanks) {
            SkipBlanksAndMarkup(tokens[i].skipped, &text);
        }
        text.append(tokens[i].cdata ? EscapeXmlText(tokens[i].View()) : tokens[i].String());
    }
    return text;
}

class CElementBuilder
{
public:
    CElementBuilder(CXmlParser& parser, const CScanner& scanner) : mParser(parser), mScanner(scanner) {}

    void SetName(const Token& name)
    {
        mName = name;
        mHasName = true;
    }
    void AddContent(const Token& token) { mContent.push_back(token); }
    void AddAttribute(const Token& name, const Token& value) { mAttributes.push_back({name, value}); }

    // Makes the pending element a child of `current` (or the root) and then `current`. Without a
    // pending element, pending content is text that followed a child and goes to `current`. False
    // when no node could be had.
    bool Flush()
    {
        if (!mHasName) {
            AddContentToCurrent();
            return true;
        }
        CXmlNode* node = CXmlNode::CreateNewNode();
        if (node != nullptr) {
            FillNode(*node);
            Attach(node);
        }
        mHasName = false;
        mContent.clear();
        mAttributes.clear();
        return node != nullptr;
    }

    // Forgets the element whose start tag is being read: the text ended before the tag did.
    void DropPending()
    {
        mHasName = false;
        mContent.clear();
        mAttributes.clear();
    }

    // Stores the text gathered after children in the elements it belongs to.
    void StoreTrailingContent()
    {
        for (const auto& [node, text] : mTrailingContent) {
            node->SetContent(text);
        }
        mTrailingContent.clear();
    }

private:
    struct PendingAttribute
    {
        Token name;
        Token value;
    };

    void FillNode(CXmlNode& node) const
    {
        // Ordered by name with the first of equal names winning, so positions follow name order.
        std::map<std::string, std::string> attributes;
        for (const PendingAttribute& attribute : mAttributes) {
            const std::string name = Decoded(attribute.name, attribute.name.View());
            if (!attributes.emplace(name, AttributeValue(attribute.value)).second) {
                mScanner.ReportErrorAt(attribute.name.text, "parsing tag (" + mName.String() + ") - the attribute '" +
                                                                name + "' is given twice: the first value is kept");
            }
        }
        node.SetName(Decoded(mName, mName.View()));
        node.SetFather(mParser.current);
        for (const auto& [name, value] : attributes) {
            node.AddAttribute(name, CAnyValue(value));
        }
        if (!mContent.empty()) {
            const std::string content = JoinContent(mContent, false);
            Decoded(mContent.front(), content);
            node.SetContent(content);
        }
    }

    void Attach(CXmlNode* node)
    {
        if (mParser.current != nullptr) {
            mParser.current->AddChild(node);
        } else {
            // `current` only returns to null when the root's own end tag is read, and nothing after
            // that is parsed.
            KUVO_ASSERT(mParser.root == nullptr);
            mParser.root = node;
        }
        mParser.current = node;
    }

    void AddContentToCurrent()
    {
        if (mContent.empty() || mParser.current == nullptr) {
            mContent.clear();
            return;
        }
        // Gathered undecoded and stored once at the end, so that many pieces cost no more than one.
        // The content the node has is decoded already, so it starts the gathering escaped again.
        const auto [at, added] = mTrailingContent.try_emplace(mParser.current);
        if (added) {
            at->second = EscapeXmlText(mParser.current->GetContent());
        }
        at->second += JoinContent(mContent, !at->second.empty());
        mContent.clear();
    }

    // The text decoded, a reference that a standard parser refuses reported at the token.
    std::string Decoded(const Token& token, std::string_view text) const
    {
        bool malformed = false;
        std::string decoded = DecodeXmlEntities(text, &malformed);
        if (malformed) {
            mScanner.ReportErrorAt(token.text, "An '&' begins no entity or character reference XML knows: " +
                                                   std::string(text.substr(0, 80)));
        }
        return decoded;
    }

    // An attribute value as a standard parser gives it: each blank (tab, line feed) a space, then the
    // references decoded (so that "&#10;" stays a line feed).
    std::string AttributeValue(const Token& value) const
    {
        std::string text = value.String();
        if (text.find('<') != std::string::npos) {
            mScanner.ReportErrorAt(value.text, "An attribute value holds a '<', which XML forbids there (write &lt;)");
        }
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
        return Decoded(value, text);
    }

    CXmlParser& mParser;
    const CScanner& mScanner;
    Token mName;
    bool mHasName = false;
    std::vector<Token> mContent;
    std::vector<PendingAttribute> mAttributes;
    std::unordered_map<CXmlNode*, std::string> mTrailingContent; // text after children, per element
};

// [SECTION] Reader
// Reads elements with a list of the open ones instead of recursion, so that no depth of nesting can
// exhaust the stack.

class CReader
{
public:
    CReader(CXmlParser& parser, const char* text, const char* end, const char* file_name)
        : mParser(parser), mScanner(text, end, file_name, parser.error_count), mBuilder(parser, mScanner)
    {
    }

    void ReadDocument()
    {
        if (mScanner.Next().kind != TokenKind::Open) {
            mScanner.ReportError("Couldn't find a '<' to start parsing with");
            return;
        }
        const TagEnd end = ReadStartTag();
        if (end == TagEnd::Content) {
            ReadContents();
        }
        mBuilder.StoreTrailingContent();
        if (end == TagEnd::Content || end == TagEnd::Finished) {
            ReportAnythingAfterTheRoot();
        }
    }

private:
    enum class TagEnd {
        Failed,   // no name after "<"
        Finished, // "/>"
        Content,  // ">": the element is open
        Ended,    // the text ended
    };

    TagEnd ReadStartTag()
    {
        const Token name = mScanner.Next();
        if (name.kind != TokenKind::Text) {
            mScanner.ReportError("Expected a name of the element after <");
            return TagEnd::Failed;
        }
        if (name.skipped != name.text) {
            mScanner.ReportErrorAt(name.text, "A blank stands between '<' and the element's name " + name.String() +
                                                  ", which XML does not allow");
        }
        Flush();
        mBuilder.SetName(name);
        for (;;) {
            const Token token = mScanner.Next();
            switch (token.kind) {
            case TokenKind::Text:
                ReadAttribute(token);
                break;
            case TokenKind::Slash:
                if (mScanner.Peek() == '>') {
                    mScanner.SkipCharacter();
                    Finish();
                    return TagEnd::Finished;
                }
                break;
            case TokenKind::Close:
                mOpen.push_back(name);
                return TagEnd::Content;
            case TokenKind::Open:
            case TokenKind::Equals:
                break;
            case TokenKind::End:
                mBuilder.DropPending();
                ReportTextEnd("The text ended inside the start tag of <" + name.String() + ">");
                return TagEnd::Ended;
            }
        }
    }

    // A document has one root: a second element or stray text after it is not read, and said.
    void ReportAnythingAfterTheRoot()
    {
        if (mParser.root == nullptr || mParser.current != nullptr) {
            return;
        }
        const Token next = mScanner.NextContent();
        if (next.kind == TokenKind::Open) {
            const Token name = mScanner.Next();
            mScanner.ReportErrorAt(next.text, "A second root element <" + (name.kind == TokenKind::Text ? name.String() : std::string()) +
                                                  "> follows the document's root <" + mParser.root->GetName() +
                                                  ">: it is not read");
        } else if (next.kind != TokenKind::End) {
            mScanner.ReportErrorAt(next.text, "Text follows the document's root <" + mParser.root->GetName() +
                                                  ">: it is not read");
        }
    }

    void ReadAttribute(const Token& name)
    {
        if (mScanner.Next().kind != TokenKind::Equals) {
            mScanner.ReportError("parsing tag (" + name.String() + ") - expected '='");
            return;
        }
        const Token value = mScanner.NextValue();
        if (value.kind != TokenKind::Text) {
            mScanner.ReportError("parsing tag (" + name.String() +
                                 ") - expected a \"string\"  after =, but none found");
            return;
        }
        mBuilder.AddAttribute(name, value);
    }

    // Reads the content of the open elements until the root's end tag or the end of the text. An
    // element that fails returns the reading to its father's content. A text cut short keeps what was
    // read of it.
    void ReadContents()
    {
        while (!mOpen.empty()) {
            const Token token = mScanner.NextContent();
            if (token.kind == TokenKind::End) {
                Flush();
                ReportOpenElements();
                return;
            }
            if (token.kind != TokenKind::Open) {
                mBuilder.AddContent(token);
            } else if (mScanner.Peek() == '/') {
                mScanner.SkipCharacter();
                ReadEndTag();
            } else {
                ReadStartTag();
            }
        }
    }

    void ReadEndTag()
    {
        const Token expected = mOpen.back();
        mOpen.pop_back();
        const Token name = mScanner.Next();
        if (name.kind != TokenKind::Text || name.View() != expected.View()) {
            mScanner.ReportError("Closing element is in wrong order. Expected '</" + expected.String() +
                                 ">', but instead got '" + name.String() + "'");
            return;
        }
        if (mScanner.Next().kind != TokenKind::Close) {
            mScanner.ReportError("No closing '>' found for ending element </" + name.String());
            return;
        }
        Finish();
    }

    void ReportOpenElements()
    {
        const std::string innermost = "<" + mOpen.back().String() + ">";
        if (mOpen.size() == 1) {
            ReportTextEnd("The text ended with the element " + innermost + " left open");
        } else {
            ReportTextEnd("The text ended with " + std::to_string(mOpen.size()) +
                          " elements left open, the innermost " + innermost);
        }
    }

    // A text cut short is reported; a parse stopped for want of memory is not a short text.
    void ReportTextEnd(const std::string& message) const
    {
        if (!mScanner.WasStopped()) {
            mScanner.ReportError(message + (mScanner.IsOnZeroByte() ? " (a zero byte ends the text)" : ""));
        }
    }

    void Finish()
    {
        Flush();
        mParser.MoveCurrentToFather();
    }

    // Out of memory ends the parse where it stands.
    void Flush()
    {
        if (!mBuilder.Flush()) {
            mScanner.Stop();
        }
    }

    CXmlParser& mParser;
    CScanner mScanner;
    CElementBuilder mBuilder;
    std::vector<Token> mOpen; // names of the elements whose content is being read, outermost first
};

// [SECTION] Encodings and line ends
// Before parsing, the text is brought to what a standard parser reads: UTF-8 (from UTF-16 or
// ISO-8859-1 when the file is so), every line ending a single line feed. A text in another encoding
// is refused; bytes that are not UTF-8 are warned of (and kept).

void ReportTextError(const std::string& file_name, std::string_view text, std::size_t at,
                     const std::string& message, int& error_count)
{
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    ++error_count;
    logger << "XML error in file(" + file_name + ") at line (" + std::to_string(line) + ")" + message + "\n";
}

// UTF-16 by its byte-order mark or by a first "<" of two bytes; 0 none, 1 little-endian, 2 big-endian.
int Utf16Order(const std::string& text)
{
    if (text.size() < 2) {
        return 0;
    }
    const auto b0 = static_cast<unsigned char>(text[0]);
    const auto b1 = static_cast<unsigned char>(text[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == '<' && b1 == 0)) {
        return 1;
    }
    return (b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 == '<') ? 2 : 0;
}

// The UTF-16 text in UTF-8; false (with the unit where it broke) for a cut or unpaired unit.
bool Utf16ToUtf8(const std::string& text, int order, std::string& out, std::size_t& broken)
{
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(text[i + 1]);
        return order == 1 ? static_cast<unsigned long>(a | b << 8) : static_cast<unsigned long>(a << 8 | b);
    };
    std::size_t at = unit(0) == 0xFEFF ? 2 : 0;
    for (; at + 1 < text.size(); at += 2) {
        unsigned long code = unit(at);
        if (code >= 0xD800 && code <= 0xDBFF && at + 3 < text.size() && unit(at + 2) >= 0xDC00 &&
            unit(at + 2) <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            broken = at;
            return false;
        }
        AppendUtf8(out, code);
    }
    broken = at;
    return at == text.size();
}

// The encoding the XML declaration names, in lower case; empty when it names none.
std::string DeclaredEncoding(const std::string& text)
{
    if (text.compare(0, 5, "<?xml") != 0) {
        return {};
    }
    const std::size_t end = text.find("?>");
    const std::size_t name = text.find("encoding", 5);
    if (end == std::string::npos || name == std::string::npos || name > end) {
        return {};
    }
    const std::size_t open = text.find_first_of("\"'", name);
    const std::size_t close = open == std::string::npos ? open : text.find(text[open], open + 1);
    if (close == std::string::npos || close > end) {
        return {};
    }
    std::string encoding = text.substr(open + 1, close - open - 1);
    std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return encoding;
}

std::string Latin1ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        AppendUtf8(out, static_cast<unsigned char>(c));
    }
    return out;
}

// Carriage returns, alone or before a line feed, become one line feed.
std::string WithLineFeeds(const std::string& text)
{
    if (text.find('\r') == std::string::npos) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out.push_back(text[i]);
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            out.push_back('\n');
        }
    }
    return out;
}

// Warns of the first byte that is not UTF-8 of an XML character. A standard parser refuses such a file;
// this reader keeps those bytes as they stand (the tree holds what the file holds, so nothing is
// changed), which keeps older saves that hold them loadable.
void CheckUtf8(const std::string& text, const std::string& file_name)
{
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\0') {
            return; // a zero byte ends the text, as the reader reports
        }
        const std::size_t length = XmlUtf8Length(text, at);
        if (length == 0) {
            const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
            logger << "XML warning in file(" + file_name + ") at line (" + std::to_string(line) +
                          ")A byte that is not UTF-8, or a character XML does not allow, at byte " +
                          std::to_string(at) + ", kept as it stands\n";
            return;
        }
        at += length;
    }
}

// The text as the reader parses it, or nothing (reported) when its encoding is not one it reads.
std::optional<std::string> PrepareText(const std::string& text, const std::string& file_name,
                                       int& error_count)
{
    std::string utf8;
    if (const int order = Utf16Order(text); order != 0) {
        std::size_t broken = 0;
        if (!Utf16ToUtf8(text, order, utf8, broken)) {
            ReportTextError(file_name, utf8, utf8.size(),
                            "The UTF-16 text breaks off at byte " + std::to_string(broken), error_count);
            return std::nullopt;
        }
    } else {
        const bool bom = text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
        utf8 = bom ? text.substr(3) : text;
        const std::string encoding = DeclaredEncoding(utf8);
        if (encoding == "iso-8859-1" || encoding == "latin1" || encoding == "latin-1") {
            utf8 = Latin1ToUtf8(utf8);
        } else if (!encoding.empty() && encoding != "utf-8" && encoding != "utf8" && encoding != "us-ascii" &&
                   encoding != "ascii") {
            ReportTextError(file_name, utf8, 0,
                            "The encoding '" + encoding + "' is not one this reader reads", error_count);
            return std::nullopt;
        }
    }
    utf8 = WithLineFeeds(utf8);
    CheckUtf8(utf8, file_name);
    return utf8;
}

} // namespace

void CXmlParser::Parse(const char* file_name)
{
    if (file_name == nullptr) {
        return;
    }
    std::optional<std::string> bytes = GetXmlFileIO().ReadWholeFile(file_name);
    if (!bytes) {
        return;
    }
    if (pass_phrases != nullptr && !XmlOpenEnciphered(*bytes, *pass_phrases, file_name)) {
        error_count = 1;
        return;
    }
    ParseText(*bytes, file_name);
}

void CXmlParser::ParseText(const std::string& text, const char* file_name)
{
    root = nullptr;
    current = nullptr;
    error_count = 0;
    const std::string name = file_name != nullptr ? file_name : "";
    const std::optional<std::string> prepared = PrepareText(text, name, error_count);
    if (!prepared) {
        return;
    }
    CReader reader(*this, prepared->c_str(), prepared->c_str() + prepared->size(), name.c_str());
    reader.ReadDocument();
}

void CXmlParser::MoveCurrentToFather()
{
    if (current != nullptr) {
        current = current->GetFather();
    }
}

void CXmlParser::SetCurrentContent(const std::string& content)
{
    if (current != nullptr) {
        current->SetContent(content);
    }
}

} // namespace kuvo
