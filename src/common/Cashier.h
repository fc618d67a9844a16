#pragma once
// The cashier of an operator: the first kasir row whose iduser is the
// operator's. Its idkasir keys the racks the cashier may sell from, its cash
// account takes the till's money. The till and the goods-out note both work
// as the logged-in operator's cashier.

#include <QString>

namespace Kandira {

// The cashier row of an operator: the first kasir row of the user.
struct CashierInfo {
    bool found = false;
    int idkasir = 0;
    QString namakasir;
    int idkas = 0;
    QString kas;

    static CashierInfo ofUser(int iduser);
};

} // namespace Kandira
