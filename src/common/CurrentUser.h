#pragma once
// The logged-in operator. It lives in the core, not in the login window's
// unit, so every document window and document class can stamp its iduser
// without depending on the main program's library.

#include <QString>

namespace Kandira {

// The logged-in operator; every document stores its iduser.
struct TUser {
    int iduser = 0;
    QString uname;
    QString pwd; // the password digest
    QString nama;
};
extern TUser CurrentUser;

} // namespace Kandira
