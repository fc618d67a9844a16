/*
 * Carries out each operator change as an SQL batch inside RunInTransaction, so a thrown refusal
 * leaves nothing behind. Changes that could strip the shop of administrators go through
 * keepingAnAdministrator. It counts the active operators holding the act_Operator right before and
 * after the change, locking the counted rows and first writing a shared guard row. requireOperator
 * locks the target operator's row, or refuses when it is gone. missingRights tops up withheld
 * rights for menu items the operator has no row for. Passwords are only stored and compared as MD5
 * digests made by digest().
 */
#include "OperatorAdmin.h"

#include "Md5.h"
#include "Errors.h"
#include "GlobalUnit.h"
#include "SqlBatch.h"

namespace Kandira::OperatorAdmin {

const QString MsgDeleteSelf = QStringLiteral("You can not delete the operator you are logged in as.");
const QString MsgDeactivateSelf = QStringLiteral("You can not deactivate the operator you are logged in as.");
const QString MsgLastAdministrator =
    QStringLiteral("At least one active operator must keep the right to administer operators.");
const QString MsgOperatorGone = QStringLiteral("The operator no longer exists.");

namespace {

// Every stored or compared password passes through here, so comparing two digests is how the code
// compares two passwords.
QString digest(const QString &password) { return Md5Digest().digestOfString(password); }

QString id(int value) { return QString::number(value); }

// Active operators who may open the operator list; the rows read are locked,
// so two workstations can not each remove "the other" administrator. On a
// cluster the lock holds on one node only: `claim` also writes the check's
// own row, so a workstation on another node doing the same conflicts.
int administrators(bool claim = false)
{
    SqlBatch batch;
    // The upsert creates the guard row once and afterwards only bumps its version, so every
    // claiming transaction writes the same row and holds its lock until commit.
    if (claim)
        batch << QStringLiteral("insert into penjaga_tulis (nama, versi) values ('administrator', 1)"
                                " on duplicate key update versi = versi + 1");
    batch << QStringLiteral("select count(*) as n from `user` u"
                            " join user_hakakses h on h.iduser=u.iduser and h.status=1"
                            " join user_mainmenu m on m.idmenu=h.idmenu and m.menuname='act_Operator'"
                            " where u.aktif=1 for update");
    // The count is read from the batch's last result because, with claim, the upsert's result
    // comes first.
    return batch.exec().last().value(0, QStringLiteral("n")).toInt();
}

// Runs `change` in one transaction and refuses it when it took away the
// last administrator the shop had.
void keepingAnAdministrator(const std::function<void()> &change)
{
    RunInTransaction([&] {
        // Only the first count claims the guard row; the second runs in the same transaction,
        // which already holds it.
        const int before = administrators(true);
        change();
        // Only a change from some administrators to none is refused, so a shop that already had
        // none can still be changed. With 2 before and 1 after the change stands; with 1 before
        // and 0 after it throws and is rolled back.
        if (before > 0 && administrators() == 0)
            throw EOperatorRefused(MsgLastAdministrator);
    });
}

void requireOperator(int iduser)
{
    // The row stays locked until the transaction ends, so a concurrent change to the same operator
    // waits for this one.
    const auto r = (SqlBatch() << QStringLiteral("select iduser from `user` where iduser=%1 for update").arg(id(iduser)))
                       .exec();
    if (r.value(0).rows.isEmpty())
        throw EOperatorRefused(MsgOperatorGone);
}

QString missingRights(int iduser)
{
    // QString::arg fills both %1 markers with the same id. Each menu item without a row for the
    // operator gets one with status 0; an operator who already has every item gets nothing
    // inserted.
    return QStringLiteral("insert into user_hakakses (iduser, idmenu, status) select %1, a.idmenu, 0"
                          " from user_mainmenu a where a.idmenu not in"
                          " (select b.idmenu from user_hakakses b where b.iduser=%1)")
        .arg(id(iduser));
}

} // namespace

int Add(const OperatorInput &input, const QString &password)
{
    int newId = 0;
    RunInTransaction([&] {
        // The rights go to the id this very insert produced.
        const auto r = (SqlBatch()
                        << QStringLiteral("insert into `user` (uname, pwd, nama, superadmin, aktif, idkaryawan)"
                                          " values (%1, %2, %3, 0, 1, %4)")
                               .arg(QuotedStr(input.uname), QuotedStr(digest(password)), QuotedStr(input.nama),
                                    id(input.idkaryawan))
                        << QStringLiteral("insert into user_hakakses (iduser, idmenu, status)"
                                          " select last_insert_id(), idmenu, 0 from user_mainmenu")
                        << QStringLiteral("select last_insert_id() as id"))
                           .exec();
        // The id comes from the third statement, which is the batch's last result.
        newId = r.last().value(0, QStringLiteral("id")).toInt();
    });
    return newId;
}

void Update(int iduser, const OperatorInput &input)
{
    RunInTransaction([&] {
        // Not wrapped in keepingAnAdministrator, since neither the name fields nor withheld rights
        // change who may administer.
        requireOperator(iduser);
        (SqlBatch() << QStringLiteral("update `user` set uname=%1, nama=%2, idkaryawan=%3 where iduser=%4")
                           .arg(QuotedStr(input.uname), QuotedStr(input.nama), id(input.idkaryawan), id(iduser))
                    << missingRights(iduser))
            .exec();
    });
}

void Delete(int iduser, int loggedInUser)
{
    // Refused before any transaction or query is started.
    if (iduser == loggedInUser)
        throw EOperatorRefused(MsgDeleteSelf);
    keepingAnAdministrator([&] {
        requireOperator(iduser);
        (SqlBatch() << QStringLiteral("delete from user_hakakses where iduser=%1").arg(id(iduser))
                    << QStringLiteral("delete from `user` where iduser=%1").arg(id(iduser)))
            .exec();
    });
}

void SetFlag(int iduser, const QString &field, bool on, int loggedInUser)
{
    // field is written into the SQL as a column name, so only these two names get through.
    if (field != QLatin1String("superadmin") && field != QLatin1String("aktif"))
        throw EMessage(QStringLiteral("Unknown operator field %1").arg(field));
    // Only switching oneself off is refused here; taking away one's own superadmin tick, or
    // switching aktif on, passes.
    if (field == QLatin1String("aktif") && !on && iduser == loggedInUser)
        throw EOperatorRefused(MsgDeactivateSelf);
    keepingAnAdministrator([&] {
        requireOperator(iduser);
        (SqlBatch() << QStringLiteral("update `user` set `%1`=%2 where iduser=%3").arg(field, id(on ? 1 : 0), id(iduser)))
            .exec();
    });
}

// No requireOperator here: when no row matches, the update changes nothing and raises nothing.
void SetRight(int iduser, int idmenu, bool granted)
{
    keepingAnAdministrator([&] {
        (SqlBatch() << QStringLiteral("update user_hakakses set status=%1 where iduser=%2 and idmenu=%3")
                           .arg(id(BoolToInt(granted)), id(iduser), id(idmenu)))
            .exec();
    });
}

void SetAllRights(int iduser, bool granted)
{
    keepingAnAdministrator([&] {
        (SqlBatch() << QStringLiteral("update user_hakakses set status=%1 where iduser=%2").arg(id(BoolToInt(granted)), id(iduser)))
            .exec();
    });
}

PasswordChange ChangePassword(int iduser, const QString &oldPassword, const QString &newPassword,
                              const QString &repeated)
{
    // Read outside a transaction; the update below only applies if the stored digest is still this
    // one.
    const auto stored = (SqlBatch() << QStringLiteral("select pwd from `user` where iduser=%1").arg(id(iduser))).exec();
    if (stored.value(0).rows.isEmpty())
        throw EOperatorRefused(MsgOperatorGone);
    const QString oldDigest = digest(oldPassword);
    // The old password is checked first, so it is reported as wrong even when the two new ones
    // also differ.
    if (stored.value(0).value(0, QStringLiteral("pwd")).toString() != oldDigest)
        return PasswordChange::WrongOld;
    if (newPassword != repeated)
        return PasswordChange::Mismatch;
    int changed = 0;
    RunInTransaction([&] {
        // Only over the digest just checked: a change made meanwhile elsewhere wins.
        const auto r = (SqlBatch() << QStringLiteral("update `user` set pwd=%1 where iduser=%2 and pwd=%3")
                                          .arg(QuotedStr(digest(newPassword)), id(iduser), QuotedStr(oldDigest)))
                           .exec();
        // 0 when no row matched iduser and the old digest together, or when the new digest equals
        // the stored one.
        changed = r.value(0).rowsAffected;
    });
    // Nothing changes when the new password equals the old one, and that is fine.
    if (changed == 0 && digest(newPassword) != oldDigest)
        return PasswordChange::WrongOld;
    return PasswordChange::Done;
}

bool IsActiveSuperAdmin(int iduser)
{
    // Ids of zero or below answer false without a query.
    if (iduser <= 0)
        return false;
    const auto r = (SqlBatch() << QStringLiteral("select superadmin, aktif from `user` where iduser=%1").arg(id(iduser))).exec();
    const BatchResult &row = r.value(0);
    return !row.rows.isEmpty() && row.value(0, QStringLiteral("superadmin")).toInt() == 1
        && row.value(0, QStringLiteral("aktif")).toInt() == 1;
}

} // namespace Kandira::OperatorAdmin
