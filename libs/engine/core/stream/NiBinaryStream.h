// NiBinaryStream: the engine's byte stream. Every engine file read and write goes
// through one; NiFile is the file implementation.
#pragma once

class NiBinaryStream
{
public:
    virtual ~NiBinaryStream();

    // True while the stream can be used.
    virtual bool IsOpen() const = 0;
    // Answers the number of bytes delivered (read) or accepted (write).
    virtual unsigned int Read(void* pvBuffer, unsigned int uiBytes) = 0;
    virtual unsigned int Write(const void* pvBuffer, unsigned int uiBytes) = 0;

    // Reads one line into pcBuffer: stops after a LF, at the end of the data, or when
    // uiMaxBytes - 1 characters are stored (the rest of the line stays unread). CR and LF
    // are consumed but not stored; the text is always terminated. Answers every byte
    // consumed, CR and LF included. With uiMaxBytes below 2 the buffer becomes empty and
    // nothing is read.
    unsigned int GetLine(char* pcBuffer, unsigned int uiMaxBytes);
};
