#pragma once
// The one error that host calls and facade operations raise.
#include <ComponentDialogs/componentdialogs_export.h>

#include <QString>
#include <exception>
#include <string>

namespace automation {

// Error numbers as the automation run time reports them.
enum ErrorNumber : int {
    ErrInvalidProcedureCall = 5,
    ErrOverflow = 6,
    ErrSubscriptOutOfRange = 9,
    ErrTypeMismatch = 13,
    ErrObjectVariableNotSet = 91,
    ErrInvalidUseOfNull = 94,
    ErrObjectRequired = 424,
    ErrCannotCreateObject = 429,
    ErrNotSupported = 438,
    ErrHostCallFailed = 1000,       // a host component reported a failure of its own
    ErrHostComponentMissing = 1001, // a host component that the call needs is not there: no retry helps
};

class COMPONENTDIALOGS_EXPORT AutomationError : public std::exception {
public:
    AutomationError(int number, QString description);
    int number() const { return number_; }
    const QString &description() const { return description_; }
    const char *what() const noexcept override { return what_.c_str(); }

    // The standard errors, with the run time's own texts.
    static AutomationError overflow();
    static AutomationError typeMismatch();
    static AutomationError notSet();
    static AutomationError invalidUseOfNull();
    static AutomationError notSupported();
    static AutomationError subscript();
    static AutomationError invalidCall();

private:
    int number_;
    QString description_;
    std::string what_;
};

} // namespace automation
