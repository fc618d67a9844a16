#pragma once
// The operators' administration without widgets: adding, editing and
// deleting operators, their "Super Admin" and "Aktif" ticks, their rights and
// their password. Each change runs in one transaction and keeps the shop able
// to administer itself: nobody removes or switches off the operator he is
// logged in as, and the last active operator holding the "Operator" right
// stays. A refused change raises EOperatorRefused with the reason, after the
// transaction has been rolled back.

#include "Errors.h"

#include <QString>

namespace Kandira {

class EOperatorRefused : public EMessage {
public:
    using EMessage::EMessage;
};

struct OperatorInput {
    QString uname;
    QString nama;
    int idkaryawan = 0;
};

namespace OperatorAdmin {

extern const QString MsgDeleteSelf;
extern const QString MsgDeactivateSelf;
extern const QString MsgLastAdministrator;
extern const QString MsgOperatorGone;

// A new operator, active and not super admin, storing the digest of
// `password`, with one withheld right per menu item. Returns the new iduser.
int Add(const OperatorInput &input, const QString &password);
// Name, login name and employee; never the password. Menu items added since
// the operator was created reach him as withheld rights.
void Update(int iduser, const OperatorInput &input);
// Rights and operator together, or nothing (1451 when documents name him).
void Delete(int iduser, int loggedInUser);
// `field` is "superadmin" or "aktif".
void SetFlag(int iduser, const QString &field, bool on, int loggedInUser);
void SetRight(int iduser, int idmenu, bool granted);
void SetAllRights(int iduser, bool granted);

enum class PasswordChange { Done, WrongOld, Mismatch };
// Checks the old password against the stored digest, then the repetition.
PasswordChange ChangePassword(int iduser, const QString &oldPassword, const QString &newPassword,
                              const QString &repeated);

// True when the operator exists, is active and is a super admin.
bool IsActiveSuperAdmin(int iduser);

} // namespace OperatorAdmin
} // namespace Kandira
