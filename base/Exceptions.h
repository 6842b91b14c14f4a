// SPDX-License-Identifier: MIT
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
    CFileException(const std::string& message, std::string file, int osError = 0)
        : CException(message), m_strFileName(std::move(file)), m_lOsError(osError) {}
    std::string m_strFileName;
    int m_lOsError;  // errno of the failing call, 0 when there was none
};

class CArchiveException : public CException {
public:
    // badIndex: the stream holds a value no writer produces (a second wide-text marker);
    // badData: the values were read whole but do not describe a valid object.
    enum Cause { none, endOfFile, badIndex, badData };
    CArchiveException(Cause cause, const std::string& message, std::string file)
        : CException(message), m_cause(cause), m_strFileName(std::move(file)) {}
    Cause m_cause;
    std::string m_strFileName;
};
