// QNVMLRoot: a parsed markup document. Elements nest inside angle brackets and carry
// name=value attributes:
//
//   a=1 b="x y"
//   <window name=main <control id=5 text="OK">>
//   <flag>
//
// Lines starting with an apostrophe or ';' are comments. A parse error leaves one
// error line naming the element and the source lines concerned.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/foundation/text/QNVString.h"

class QNVStream;
class QNVStringList;

class QNVMLRoot
{
public:
    // Deeper nesting than this is refused as a parse error.
    static const int kMaxDepth = 100;

    QNVMLRoot();
    ~QNVMLRoot();
    QNVMLRoot(const QNVMLRoot&) = delete;
    QNVMLRoot& operator=(const QNVMLRoot&) = delete;

    // Reads the stream's lines from its current position to its end and parses them.
    bool LoadFromStream(QNVStream* aStream);
    bool LoadFromStreamNamed(QNVStream* aStream, const QNVString& aSourceName);
    // Parses the lines into the root element; after a failure the tree keeps what was
    // built before the error.
    bool Parse(const QNVStringList& aLines, const QNVString& aSourceName);

    QNVMLElement* Root() { return &mRoot; }
    const QNVMLElement* Root() const { return &mRoot; }
    const QNVString& ErrorText() const { return mErrorText; }
    const QNVString& SourceName() const { return mSourceName; }
    const QNVString& Text() const { return mText; }
    // The source line (1-based) holding an offset of the joined text; 9999 past its end.
    int LineOfOffset(int aOffset) const;

private:
    void ClearLineTable();
    void JoinLines(const QNVStringList& aLines);
    bool ParseElement(QNVMLElement* aElement, int aStart, int aEnd, int aDepth);
    // Reads the attributes of [aStart, aEnd) into the element; aStop gets where they end.
    bool ParseAttributes(QNVMLElement* aElement, int aStart, int aEnd, int& aStop);
    // Finds the next child tag from aFrom. aFound is false when only whitespace remains.
    // The content runs [aContentStart, aContentEnd) and aNext follows the closing '>'.
    bool FindChildTag(int aFrom, int aEnd, bool& aFound, QNVString& aName, int& aContentStart,
                      int& aContentEnd, int& aNext);
    void SetError(const QNVMLElement* aElement, const char* aWhat, int aFrom, int aTo);

    QNVMLElement mRoot;
    QNVString mText;
    QNVString mErrorText;
    QNVString mSourceName;
    QNVList mLineTable; // owned records {source line number, joined length after the line}
};
