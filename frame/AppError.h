#pragma once

#include <QString>
#include <stdexcept>

namespace qorva {

// A failure with a message meant for the user, in Portuguese.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// The program must end: the user has already been told why.
class FatalError : public AppError {
public:
    using AppError::AppError;
};

// The user cancelled: the run stops and nothing is shown for it.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// An error of a data set (a missing field, a closed data set...), as the
// platform's data-access layer words it.
class DataSetError : public AppError {
public:
    using AppError::AppError;
};

} // namespace qorva
