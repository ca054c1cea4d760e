/*
 * Turns a result code into English text by searching a fixed table, and formats a message with the
 * number for a code that is not in it. The caller never frees the returned text.
 */
#include "libwdi_kit/wdi.h"

#include <cstdio>

namespace {

struct ErrorText {
    int code;
    const char* text;
};

// Searched from the top by code, so the order of entries is free and gaps between codes do no
// harm. A new code needs an entry here, or callers see the "Unknown Error" text.
const ErrorText kErrorTexts[] = {
    {WDI_SUCCESS, "Success"},
    {WDI_ERROR_IO, "Input/Output error"},
    {WDI_ERROR_INVALID_PARAM, "Invalid parameter"},
    {WDI_ERROR_ACCESS, "Access denied"},
    {WDI_ERROR_NO_DEVICE, "No such device"},
    {WDI_ERROR_NOT_FOUND, "Requested resource not found"},
    {WDI_ERROR_BUSY, "Requested resource busy or similar call already in progress"},
    {WDI_ERROR_TIMEOUT, "Operation timed out"},
    {WDI_ERROR_OVERFLOW, "Overflow"},
    {WDI_ERROR_PENDING_INSTALLATION, "Another installation is detected pending"},
    {WDI_ERROR_INTERRUPTED, "System call interrupted"},
    {WDI_ERROR_RESOURCE, "Could not allocate resource"},
    {WDI_ERROR_NOT_SUPPORTED, "Operation not supported or not implemented"},
    {WDI_ERROR_EXISTS, "Resource already exists"},
    {WDI_ERROR_USER_CANCEL, "Cancelled by user"},
    {WDI_ERROR_NEEDS_ADMIN, "Unable to run process with required administrative privileges"},
    {WDI_ERROR_WOW64, "Attempted to use a 32 bit installer on a 64 bit machine"},
    {WDI_ERROR_INF_SYNTAX, "The syntax of the inf is invalid"},
    {WDI_ERROR_CAT_MISSING, "Unable to locate cat file"},
    {WDI_ERROR_UNSIGNED, "System policy has been modified to reject unsigned drivers"},
    {WDI_ERROR_OTHER, "Other error"},
};

}  // namespace

extern "C" const char* wdi_strerror(int errcode) {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == errcode) return entry.text;
    }
    // Per thread, so two threads asking at once do not overwrite each other.
    static thread_local char unknown[32];
    // The longest result, "Unknown Error: -2147483648", takes 26 characters plus the null, so 32
    // bytes suffice. The text lasts until the same thread asks for another unknown code.
    std::snprintf(unknown, sizeof unknown, "Unknown Error: %d", errcode);
    return unknown;
}
