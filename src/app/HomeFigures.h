#pragma once
// The owner's day at a glance: the figures of the main window's home page,
// read in one request, each part only when the operator's rights allow it.

#include <QDate>
#include <QList>
#include <QString>

namespace Kandira {

// What the home page may show, as the operator's rights say, and for which day.
struct HomeScope {
    QDate today;
    int iduser = 0;
    bool salesOfAll = false; // every cashier's sales; otherwise the operator's own till
    bool sales = false;
    bool cash = false;
    bool stock = false;
    bool resellers = false;
};

struct HomeFigures {
    struct Sales {
        int count = 0;
        double net = 0;
        double cash = 0; // booked into the cash accounts
    };
    struct CashierSales {
        QString cashier;
        Sales today;
        Sales lastWeek; // the same weekday a week ago
    };
    struct CashBalance {
        QString kas;
        double saldo = 0;
    };
    struct LowStock {
        QString kodebarang;
        QString namabarang;
        int stok = 0;
        int stokmin = 0;
    };
    struct Expiring {
        QString rak;
        QString kodebarang;
        QString namabarang;
        QDate expired;
        int jumlah = 0;
    };
    struct Reseller {
        QString nama;
        int dibawa = 0;      // pieces held
        double nilai = 0;    // their value at the note's price
        double piutang = 0;  // receivable
    };
    struct DaySales {
        QDate day;
        double net = 0;
    };
    struct TopProduct {
        QString kodebarang;
        QString namabarang;
        int jumlah = 0;
    };

    HomeScope scope;
    Sales today;
    Sales lastWeek;
    QList<CashierSales> cashiers;
    QList<CashBalance> balances;
    QList<LowStock> lowStock;
    QList<Expiring> expiring;
    QList<Reseller> resellers;
    QList<DaySales> last30Days;    // every day of the 30, oldest first, 0 on a day without sales
    QList<TopProduct> topThisWeek; // at most 10, best first
};

// The statements of the home page for `scope`, in the order ReadHomeFigures
// reads their results (the benchmark sends the same text).
QStringList HomeStatements(const HomeScope &scope);

// One request to the shared connection.
HomeFigures ReadHomeFigures(const HomeScope &scope);

} // namespace Kandira
