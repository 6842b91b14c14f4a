#pragma once
#include <stdexcept>
#include <string>

// File and archive failures. The window kit's dispatcher shows what() in a stop box
// and goes on with the next event, so the text says what failed and on which file.
class CException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CFileException : public CException {
public:
    CFileException(const std::string& message, std::string file)
        : CException(message), m_strFileName(std::move(file)) {}
    std::string m_strFileName;
};

class CArchiveException : public CException {
public:
    enum Cause { none, endOfFile, badIndex };
    CArchiveException(Cause cause, const std::string& message, std::string file)
        : CException(message), m_cause(cause), m_strFileName(std::move(file)) {}
    Cause m_cause;
    std::string m_strFileName;
};
