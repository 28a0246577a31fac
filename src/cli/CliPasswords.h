#pragma once
// Where the meter's passwords come from: the options --password1/--password2 (which every local
// user can read in the process list, so their use is warned about), a file given by
// --password-file (its first line level 1, its second level 2; refused when others may read it),
// and the environment (KONFIG_PASSWORD1, KONFIG_PASSWORD2). For each level an option comes first,
// then the file, then the environment; a level given nowhere is asked for on the terminal.
#include <string>

#include "cli/CliArguments.h"

struct TCliEnvironment;

extern const char* const kPassword1Variable;  // "KONFIG_PASSWORD1"
extern const char* const kPassword2Variable;  // "KONFIG_PASSWORD2"

// Whether the command talks to a meter and so takes passwords.
bool CliCommandTakesPasswords(const TCliArguments& arguments);

// Fills arguments.Password1/Password2 from the file and the environment. False with the message
// when the file cannot be used or a password is not one a meter takes; `warning` is set when a
// password was given on the command line.
bool ResolveCliPasswords(TCliArguments& arguments, const TCliEnvironment& environment, std::string& error,
                         std::string& warning);
