/*
 * Builds the error that automation code throws, keeping number and description apart for handlers.
 * The static makers pair a fixed number with its text.
 */
#include "automation/error.h"

namespace automation {

// Members initialise in declaration order, so what_ can read the two before it. Storing the joined
// text lets what() return a pointer that lives as long as the error: overflow() gives "Error 6:
// Overflow".
AutomationError::AutomationError(int number, QString description)
    : number_(number), description_(std::move(description)),
      what_(QStringLiteral("Error %1: %2").arg(number_).arg(description_).toStdString())
{}

AutomationError AutomationError::overflow() { return {ErrOverflow, QStringLiteral("Overflow")}; }
AutomationError AutomationError::typeMismatch() { return {ErrTypeMismatch, QStringLiteral("Type mismatch")}; }
AutomationError AutomationError::notSet()
{
    return {ErrObjectVariableNotSet, QStringLiteral("Object variable not set")};
}
AutomationError AutomationError::invalidUseOfNull()
{
    return {ErrInvalidUseOfNull, QStringLiteral("Invalid use of Null")};
}
AutomationError AutomationError::notSupported()
{
    return {ErrNotSupported, QStringLiteral("Object doesn't support this property or method")};
}
AutomationError AutomationError::subscript()
{
    return {ErrSubscriptOutOfRange, QStringLiteral("Subscript out of range")};
}
AutomationError AutomationError::invalidCall()
{
    return {ErrInvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")};
}

} // namespace automation
