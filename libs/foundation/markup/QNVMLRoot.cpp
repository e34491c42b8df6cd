/*
 * Parses a bracketed markup text into a tree of elements. The source lines are joined into one
 * buffer beside a table that maps offsets back to line numbers, and parsing then works on offset
 * ranges of that buffer. For each range, attributes are read up to the first opening bracket, then
 * child tags are located one by one and their contents parsed recursively. A failure sets the
 * error text and ends the parse, leaving the elements read so far in the tree.
 */
#include "libs/foundation/markup/QNVMLRoot.h"

#include "libs/foundation/streams/QNVStream.h"
#include "libs/foundation/text/QNVStringList.h"

namespace
{
bool IsWhite(char aChar)
{
    return aChar == ' ' || aChar == '\t' || aChar == '\r' || aChar == '\n';
}

bool IsNameChar(char aChar)
{
    return (aChar >= 'a' && aChar <= 'z') || (aChar >= 'A' && aChar <= 'Z') ||
           (aChar >= '0' && aChar <= '9') || aChar == '-' || aChar == '.' || aChar == '_';
}

// Describes one kept source line: its 1-based number in the source and the buffer offset just past
// its line break.
struct LineRecord
{
    int LineNumber;
    int EndOffset;
};
} // namespace

QNVMLRoot::QNVMLRoot()
    : mRoot("QNVMLRoot", nullptr, this)
{
}

QNVMLRoot::~QNVMLRoot()
{
    mRoot.Clear();
    ClearLineTable();
}

void QNVMLRoot::ClearLineTable()
{
    for (int i = 0; i < mLineTable.Count(); ++i)
        delete static_cast<LineRecord*>(mLineTable.Get(i));
    mLineTable.Clear();
}

bool QNVMLRoot::LoadFromStream(QNVStream* aStream)
{
    return LoadFromStreamNamed(aStream, QNVString());
}

bool QNVMLRoot::LoadFromStreamNamed(QNVStream* aStream, const QNVString& aSourceName)
{
    if (!aStream)
        return false;
    QNVStringList lines;
    if (!lines.LoadFromStream(aStream))
        return false;
    return Parse(lines, aSourceName);
}

bool QNVMLRoot::Parse(const QNVStringList& aLines, const QNVString& aSourceName)
{
    // Results of an earlier parse go first, since the line table must match the new buffer alone.
    mRoot.Clear();
    ClearLineTable();
    mErrorText = QNVString();
    JoinLines(aLines);
    mSourceName = aSourceName;
    return ParseElement(&mRoot, 0, mText.Length(), 0);
}

void QNVMLRoot::JoinLines(const QNVStringList& aLines)
{
    // The length is reserved first: the text grows in small steps otherwise.
    int total = 0;
    // Two extra characters per line cover the line break added below; skipped lines merely make
    // the reservation larger than needed.
    for (int i = 0; i < aLines.Count(); ++i)
        total += aLines.Key(i).Length() + 2;
    mText = QNVString();
    mText.Reserve(total + 1);
    for (int i = 0; i < aLines.Count(); ++i)
    {
        QNVString line = aLines.Key(i);
        // Lines starting with an apostrophe or a semicolon are comments and get no record. Numbers
        // come from the source index, so later lines keep their true position.
        if (line[0] == '\'' || line[0] == ';')
            continue;
        mText += line;
        mText += "\r\n";
        LineRecord* record = new LineRecord;
        record->LineNumber = i + 1;
        record->EndOffset = mText.Length();
        mLineTable.Add(record);
    }
}

int QNVMLRoot::LineOfOffset(int aOffset) const
{
    // The records are in ascending order of their end offsets.
    int lo = 0;
    int hi = mLineTable.Count() - 1;
    while (lo <= hi)
    {
        // The search ends with lo at the first record whose end lies beyond the offset. With ends
        // 10, 25 and 40, offset 10 belongs to the second line, because an end offset is exclusive.
        int mid = (lo + hi) / 2;
        if (static_cast<LineRecord*>(mLineTable.Get(mid))->EndOffset > aOffset)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // An offset at the end of the text lies past the last record, so an error range reaching that
    // far reports 9999 as its last line.
    if (lo >= mLineTable.Count())
        return 9999;
    return static_cast<LineRecord*>(mLineTable.Get(lo))->LineNumber;
}

void QNVMLRoot::SetError(const QNVMLElement* aElement, const char* aWhat, int aFrom, int aTo)
{
    mErrorText = aElement->FullName() + ": " + aWhat + " at line #" +
                 QNVString::FromInt(LineOfOffset(aFrom)) + " to #" + QNVString::FromInt(LineOfOffset(aTo)) +
                 "\r\n";
}

bool QNVMLRoot::ParseElement(QNVMLElement* aElement, int aStart, int aEnd, int aDepth)
{
    if (!aElement)
        return false;
    int position = aStart;
    // On success position is at the first child's opening bracket or at the end of the range,
    // which is where the tag search continues.
    if (!ParseAttributes(aElement, aStart, aEnd, position))
    {
        SetError(aElement, "Error reading arguments", aStart, aEnd);
        return false;
    }
    for (;;)
    {
        int searchStart = position;
        bool found = false;
        QNVString name;
        int contentStart = 0, contentEnd = 0;
        if (!FindChildTag(searchStart, aEnd, found, name, contentStart, contentEnd, position))
        {
            SetError(aElement, "Error distinguishing subelements", searchStart, aEnd);
            return false;
        }
        if (!found)
            return true;
        QNVMLElement* child = aElement->AddChild(name);
        // A tag without content, such as "<a>", needs no recursion and so does not count against
        // the depth limit.
        if (contentEnd > contentStart)
        {
            // Every level of nesting costs a scan of its content and a stack frame, so
            // hostile documents are stopped at a fixed depth.
            if (aDepth + 1 >= kMaxDepth)
            {
                SetError(child, "Elements nested too deeply", contentStart, contentEnd);
                return false;
            }
            // The inner call has already set the error for the element at fault; setting it again
            // here would replace that with a less precise range.
            if (!ParseElement(child, contentStart, contentEnd, aDepth + 1))
                return false;
        }
    }
}

// Reads name=value pairs with a small state machine. Between also collects the name, AfterName
// waits for the equals sign after whitespace, and Value gathers an unquoted value or switches to
// Quoted.
bool QNVMLRoot::ParseAttributes(QNVMLElement* aElement, int aStart, int aEnd, int& aStop)
{
    enum State
    {
        Between,
        AfterName,
        Value,
        Quoted
    };
    const char* text = mText.c_str();
    State state = Between;
    QNVString name;
    QNVString value;
    int valueStart = 0;
    for (int i = aStart; i < aEnd; ++i)
    {
        char c = text[i];
        switch (state)
        {
            case Between:
                if (IsWhite(c))
                {
                    // Whitespace before a name is skipped, but after one it ends the name, and
                    // then an equals sign must follow.
                    if (!name.IsEmpty())
                        state = AfterName;
                }
                else if (IsNameChar(c))
                    name += c;
                else if (c == '=' && !name.IsEmpty())
                {
                    state = Value;
                    value = QNVString();
                }
                else if (c == '<' && name.IsEmpty())
                {
                    // The bracket is not consumed, because FindChildTag expects to see it. It is
                    // accepted only while no name is pending.
                    aStop = i;
                    return true;
                }
                else
                    return false;
                break;
            case AfterName:
                if (c == '=')
                {
                    state = Value;
                    value = QNVString();
                }
                else if (!IsWhite(c))
                    return false;
                break;
            case Value:
                if (IsNameChar(c))
                    value += c;
                else if (IsWhite(c))
                {
                    // Whitespace between the equals sign and the value is allowed; after at least
                    // one character it completes the pair.
                    if (!value.IsEmpty())
                    {
                        aElement->AddAttribute(name, value);
                        name = QNVString();
                        state = Between;
                    }
                }
                else if (c == '"' && value.IsEmpty())
                {
                    state = Quoted;
                    valueStart = i + 1;
                }
                else
                    return false;
                break;
            case Quoted:
                if (c == '"')
                {
                    // The value is cut straight from the buffer, so it may hold brackets, spaces
                    // and line breaks. Empty quotes yield no attribute, as AddAttribute drops
                    // empty values.
                    aElement->AddAttribute(name, QNVString(text + valueStart, i - valueStart));
                    name = QNVString();
                    state = Between;
                }
                break;
        }
    }
    aStop = aEnd;
    // At the end: a pending name without '=' is ignored, a missing value or an
    // unterminated quoted one is dropped, a name followed by whitespace is an error.
    if (state == AfterName)
        return false;
    // An unquoted value may run right up to the end of the range, as in "<b y=2>", where no
    // whitespace follows the 2.
    if (state == Value && !value.IsEmpty())
        aElement->AddAttribute(name, value);
    return true;
}

// Finds the next tag and the bounds of its content without parsing that content. Returning true
// with aFound false means that just whitespace was left; false means malformed text.
bool QNVMLRoot::FindChildTag(int aFrom, int aEnd, bool& aFound, QNVString& aName, int& aContentStart,
                             int& aContentEnd, int& aNext)
{
    const char* text = mText.c_str();
    aFound = false;
    int i = aFrom;
    while (i < aEnd && IsWhite(text[i]))
        ++i;
    if (i >= aEnd)
        return true;
    if (text[i] != '<')
        return false;
    ++i;
    while (i < aEnd && IsWhite(text[i]))
        ++i;
    int nameStart = i;
    while (i < aEnd && IsNameChar(text[i]))
        ++i;
    if (i >= aEnd || i == nameStart)
        return false;
    aName = QNVString(text + nameStart, i - nameStart);
    if (text[i] == '>')
    {
        aFound = true;
        // Equal bounds mark empty content, and aNext lies past the bracket.
        aContentStart = aContentEnd = i;
        aNext = i + 1;
        return true;
    }
    if (!IsWhite(text[i]))
        return false;
    while (i < aEnd && IsWhite(text[i]))
        ++i;
    aContentStart = i;
    // The closing '>' brings the count of open brackets back to 0; quoted runs are
    // skipped.
    int open = 1;
    // For "<a x=1 <b y=2>>" the count rises to 2 at the inner tag, drops to 1 at its end and to 0
    // at offset 14. The content is then "x=1 <b y=2>", from 3 up to 14, and the next search starts
    // at 15.
    for (; i < aEnd; ++i)
    {
        char c = text[i];
        if (c == '"')
        {
            // Brackets inside quotes must not change the count; a quote still open at the end of
            // the range is an error.
            ++i;
            while (i < aEnd && text[i] != '"')
                ++i;
            if (i >= aEnd)
                return false;
        }
        else if (c == '<')
            ++open;
        else if (c == '>' && --open == 0)
        {
            aFound = true;
            aContentEnd = i;
            aNext = i + 1;
            return true;
        }
    }
    // The range ended while a bracket was still open.
    return false;
}
