#include "utils/xml/xml_parser.h"

#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_entities.h"

#include <algorithm>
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
    return text.size() >= 3 && text.ends_with(text[1] == '?' ? "?>" : ">");
}

// Skips blanks, comments, other "<!" constructs (a document type or a CDATA section too, up to the
// first '>') and processing instructions, in any order. When `blanks` is given the blank characters
// passed over are appended to it; when `unclosed` is given it is set to a construct that ran to the
// end of the text.
const char* SkipBlanksAndMarkup(const char* at, std::string* blanks, const char** unclosed = nullptr)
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
        if (at[0] == '<' && at[1] == '!' && at[2] == '-' && at[3] == '-') {
            at = SkipPast(at + 4, "-->");
        } else if (at[0] == '<' && at[1] == '!') {
            at = SkipPast(at + 2, ">");
        } else if (at[0] == '<' && at[1] == '?') {
            at = SkipPast(at + 2, "?>");
        } else {
            return at;
        }
        if (unclosed != nullptr && *at == '\0' && !EndsWithTerminator(markup, at)) {
            *unclosed = markup;
        }
    }
}

// What a construct starting at `markup` is, for the report of a text that ends inside it.
std::string MarkupKind(const char* markup)
{
    if (markup[1] == '?') {
        return "a processing instruction";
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

    Token Next()
    {
        if (mEnded) {
            return {TokenKind::End, mAt, 0, mAt};
        }
        const char* skipped = mAt;
        const char* unclosed = nullptr;
        mAt = SkipBlanksAndMarkup(mAt, nullptr, &unclosed);
        const char* start = mAt;
        switch (*mAt) {
        case '\0':
            if (unclosed != nullptr) {
                ReportErrorAt(unclosed,
                              "The text ended inside " + MarkupKind(unclosed) + " begun on this line");
            }
            mEnded = true;
            return {TokenKind::End, start, 0, skipped};
        case '<':
            return Single(TokenKind::Open, skipped);
        case '>':
            return Single(TokenKind::Close, skipped);
        case '/':
            return Single(TokenKind::Slash, skipped);
        case '=':
            return Single(TokenKind::Equals, skipped);
        case '"':
            return Quoted(skipped);
        default:
            while (!EndsBareWord(*mAt)) {
                ++mAt;
            }
            return {TokenKind::Text, start, static_cast<std::size_t>(mAt - start), skipped};
        }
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

    Token Quoted(const char* skipped)
    {
        const char* begin = ++mAt;
        while (*mAt != '\0' && *mAt != '"') {
            ++mAt;
        }
        if (*mAt == '\0') {
            ReportErrorAt(begin - 1, "The text ended inside a quoted value begun on this line");
        }
        const Token token{TokenKind::Text, begin, static_cast<std::size_t>(mAt - begin), skipped};
        SkipCharacter();
        return token;
    }

    const char* mStart;
    const char* mAt;
    const char* mEnd;
    const char* mFileName;
    int& mErrorCount; // the parser's count of reported problems
    bool mEnded = false;
    bool mStopped = false;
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
        text.append(tokens[i].String());
    }
    return text;
}

class CElementBuilder
{
public:
    explicit CElementBuilder(CXmlParser& parser) : mParser(parser) {}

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

    // Forgets the element whose start tag was read but which was never made (no child started it and
    // it did not end), with its attributes and content: the text ended first.
    void DropPending()
    {
        if (!mHasName) {
            return;
        }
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
            attributes.emplace(DecodeXmlEntities(attribute.name.View()),
                               DecodeXmlEntities(attribute.value.View()));
        }
        node.SetName(DecodeXmlEntities(mName.View()));
        node.SetFather(mParser.current);
        for (const auto& [name, value] : attributes) {
            node.AddAttribute(name, CAnyValue(value));
        }
        if (!mContent.empty()) {
            node.SetContent(JoinContent(mContent, false));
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

    CXmlParser& mParser;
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
        : mParser(parser), mScanner(text, end, file_name, parser.error_count), mBuilder(parser)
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

    void ReadAttribute(const Token& name)
    {
        if (mScanner.Next().kind != TokenKind::Equals) {
            mScanner.ReportError("parsing tag (" + name.String() + ") - expected '='");
            return;
        }
        const Token value = mScanner.Next();
        if (value.kind != TokenKind::Text) {
            mScanner.ReportError("parsing tag (" + name.String() +
                                 ") - expected a \"string\"  after =, but none found");
            return;
        }
        mBuilder.AddAttribute(name, value);
    }

    // Reads the content of the open elements until the root's end tag or the end of the text. An
    // element that fails returns the reading to its father's content. A text cut short keeps the
    // elements made so far, with the text that followed their children.
    void ReadContents()
    {
        while (!mOpen.empty()) {
            const Token token = mScanner.Next();
            if (token.kind == TokenKind::End) {
                mBuilder.DropPending();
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
    CReader reader(*this, text.c_str(), text.c_str() + text.size(), name.c_str());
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
