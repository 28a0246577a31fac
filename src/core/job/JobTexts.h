#pragma once
// The texts of a job on a meter that the window and the command line both say, in one home.

// A job given nothing to exchange.
extern const char* const kNothingToExchangeText;
// A connection whose protocol the configurator does not speak.
extern const char* const kProtocolNotSupportedText;
// A new password of a level that is neither 1 nor 2.
extern const char* const kUnknownPasswordLevelText;
// Put before each failed check after a read, in the work log.
extern const char* const kVerificationFailedPrefix;
// The result of a job: ended without errors, with errors, stopped by the user.
extern const char* const kJobSucceededText;
extern const char* const kJobFailedText;
extern const char* const kJobStoppedText;
