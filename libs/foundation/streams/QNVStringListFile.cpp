// QNVStringList's reading and writing of files and streams: the list itself sits below the
// streams, its loading and saving above them.
#include "libs/foundation/text/QNVStringList.h"

#include "libs/foundation/streams/QNVFileStream.h"
#include "libs/foundation/streams/QNVStream.h"

#include <vector>

bool QNVStringList::LoadFromFile(const QNVString& aPath, bool aDenyWrite)
{
    QNVFileStream file;
    if (!file.OpenRead(aPath, aDenyWrite))
        return false;
    return LoadFromStream(&file);
}

// Reads from the stream's position to its end and takes the lines.
bool QNVStringList::LoadFromStream(QNVStream* aStream)
{
    if (!aStream)
        return false;
    Clear();
    int size = aStream->Size();
    int position = aStream->Position();
    if (size < 0 || position < 0 || position > size)
        return false;
    int count = size - position;
    if (count == 0)
        return true;
    std::vector<char> bytes(static_cast<size_t>(count));
    if (!aStream->Read(bytes.data(), count))
        return false;
    SetLines(bytes.data(), count);
    return true;
}

bool QNVStringList::SaveToFile(const QNVString& aPath)
{
    QNVFileStream file;
    if (!file.OpenWrite(aPath, false))
        return false;
    return SaveToStream(&file);
}

bool QNVStringList::SaveToStream(QNVStream* aStream)
{
    if (!aStream)
        return false;
    QNVString text = Text();
    if (text.IsEmpty())
        return true;
    return aStream->Write(text.c_str(), text.Length());
}
