// Hostile input in every window the main menu opens: each value of a table
// of awkward texts is pasted into each text input of the window's add dialog
// (the other inputs filled with plain values) and saved. Each case must end
// either stored byte for byte (cut to the input's length, which must not
// exceed its column's) or refused with a message, and never with an altered
// statement or a lost exception. Windows without an add dialog get the
// values typed into their inputs and are closed again.
// Codes that read like format placeholders, stored through the goods master,
// are then taken in, handed out and refused above their stock by the
// document saves, which put the code into every statement they send.

#include "CurrentUser.h"
#include "DMUnit.h"
#include "DaftarUnit.h"
#include "DataControls.h"
#include "FormatSettings.h"
#include "GlobalUnit.h"
#include "GoodsOutDocument.h"
#include "MenuUtamaUnit.h"
#include "StockDocuments.h"
#include "TambahUnit.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QValidator>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

struct Hostile {
    const char *name;
    QString value;
};

QList<Hostile> hostileValues()
{
    return {
        {"single quote", QStringLiteral("O'Brien")},
        {"backslashes", QStringLiteral("C:\\new\\table")},
        {"backslash quote", QStringLiteral("\\'")},
        {"trailing backslash", QStringLiteral("abc\\")},
        {"statement", QStringLiteral("'; DROP TABLE barang; --")},
        {"double quote and backtick", QStringLiteral("a\"b`c")},
        {"wildcards", QStringLiteral("100%_off")},
        {"Indonesian", QStringLiteral("Kue lapis légit")},
        {"Arabic", QStringLiteral("خبز طازج")},
        {"emoji", QStringLiteral("Roti 🍞🥐")},
        {"10000 characters", QString(10000, QLatin1Char('x'))},
        {"negative", QStringLiteral("-12500")},
        {"huge", QStringLiteral("99999999999999999999999")},
        {"empty", QString()},
    };
}

// Replaces an input's text as a user pasting it does.
void paste(QWidget *input, const QString &text)
{
    input->setFocus();
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(input, Qt::Key_Delete);
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
}

QString textOf(QWidget *input)
{
    if (auto e = qobject_cast<QLineEdit *>(input))
        return e->text();
    if (auto m = qobject_cast<QPlainTextEdit *>(input))
        return m->toPlainText();
    return {};
}

// The text inputs of a window, in form order (combo boxes' own editors aside).
QList<QWidget *> textInputs(QWidget *window)
{
    QList<QWidget *> inputs;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        if (auto e = qobject_cast<QLineEdit *>(w)) {
            if (e->isReadOnly() || qobject_cast<QComboBox *>(e->parentWidget())
                || qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                continue;
            inputs << w;
        } else if (auto m = qobject_cast<QPlainTextEdit *>(w); m && !m->isReadOnly()) {
            inputs << w;
        }
    }
    return inputs;
}

struct Column {
    QString table, name;
    bool text = false;
    int length = 0;
};

QList<Column> columnsOf(const QString &table)
{
    QList<Column> out;
    auto q = OpenQuery(QStringLiteral("select column_name, data_type, ifnull(character_maximum_length, 0) as len "
                                      "from information_schema.columns where table_schema = database() "
                                      "and table_name = %1 order by ordinal_position").arg(QuotedStr(table)));
    for (int r = 0; r < q->rowCount(); ++r) {
        const QString type = q->valueAt(r, 1).toString().toLower();
        out << Column{table, q->valueAt(r, 0).toString(), type.contains(QLatin1String("char")) || type.contains(QLatin1String("text")),
                      q->valueAt(r, 2).toInt()};
    }
    return out;
}

// Row counts of every table, to find the table a window writes.
QMap<QString, int> tableCounts()
{
    QMap<QString, int> counts;
    auto tables = OpenQuery(QStringLiteral("select table_name from information_schema.tables "
                                           "where table_schema = database() and table_type = 'BASE TABLE'"));
    QStringList parts;
    for (int r = 0; r < tables->rowCount(); ++r)
        parts << QStringLiteral("select %1, count(*) from `%2`").arg(QuotedStr(tables->valueAt(r, 0).toString()),
                                                                      tables->valueAt(r, 0).toString());
    auto q = OpenQuery(parts.join(QStringLiteral(" union all ")));
    for (int r = 0; r < q->rowCount(); ++r)
        counts[q->valueAt(r, 0).toString()] = q->valueAt(r, 1).toInt();
    return counts;
}

// How one case ended.
enum class Outcome { StoredExact, Refused, RefusedByServer, Failed };

struct Tally {
    int cases = 0, stored = 0, refused = 0, refusedByServer = 0, failed = 0, typedOnly = 0;
    QStringList failures, serverRefusals;
    QSet<QString> refusals; // window: message, once each
};

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    QTemporaryDir m_folder;
    TfrmMenuUtama *m_main = nullptr;
    Tally m_tally;
    int m_serial = 0;

    QString plainValue() { return QString::number(70000 + ++m_serial); }

    // Fills every empty text input but `target` with a plain value and
    // picks the first row of every empty drop-down.
    // One value for all of them, new for each case: unique where a column
    // must be, and the same where two inputs must agree (a password twice).
    void fillOthers(QWidget *dialog, QWidget *target)
    {
        const QString plain = plainValue();
        for (QWidget *w : textInputs(dialog))
            if (w != target && textOf(w).isEmpty())
                paste(w, plain);
        for (QComboBox *c : dialog->findChildren<QComboBox *>())
            if (c->isVisibleTo(dialog) && c->isEnabled() && c->currentIndex() < 0 && c->count() > 0)
                c->setCurrentIndex(0);
    }

    // Where `value` went: a text column holding it byte for byte, or a
    // number column holding its number. (Which row is not asked: every case
    // stores values of its own, apart from the empty text.)
    bool storedExactly(const QString &table, const QString &value)
    {
        QStringList tests;
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        for (const Column &c : columnsOf(table)) {
            // An emptied input stores an empty text, or in a number column
            // no value (NULL) or the column's default, 0.
            if (value.isEmpty())
                tests << (c.text ? QStringLiteral("`%1` is null") : QStringLiteral("ifnull(`%1`, 0) = 0")).arg(c.name);
            if (c.text)
                tests << QStringLiteral("binary `%1` = binary %2").arg(c.name, QuotedStr(value));
            else if (isNumber && !value.isEmpty())
                tests << QStringLiteral("`%1` = %2").arg(c.name, SqlNumber(number));
        }
        if (tests.isEmpty())
            return false;
        return scalar(QStringLiteral("select count(*) from `%1` where %2").arg(table, tests.join(QStringLiteral(" or ")))).toInt() > 0;
    }

    Outcome classify(const QString &window, const QString &input, const char *valueName, bool saved,
                     const QString &table, const QString &expected, const QStringList &messages)
    {
        const QString what = QStringLiteral("%1 / %2 / %3").arg(window, input, QLatin1String(valueName));
        const QString all = messages.join(QLatin1Char('|'));
        auto fail = [&](const QString &why) {
            m_tally.failures << what + QStringLiteral(": ") + why;
            return Outcome::Failed;
        };
        if (all.contains(QLatin1String("SQL syntax")) || all.contains(QLatin1String("1064")))
            return fail(QStringLiteral("the statement was altered: ") + all);
        if (all.contains(QLatin1String("too long")) || all.contains(QLatin1String("1406")))
            return fail(QStringLiteral("the input takes more than its column holds: ") + all);
        if (saved) {
            if (table.isEmpty())
                return fail(QStringLiteral("saved, but no table grew"));
            if (!storedExactly(table, expected))
                return fail(QStringLiteral("stored differently from what the input shows"));
            return Outcome::StoredExact;
        }
        if (messages.isEmpty())
            return fail(QStringLiteral("not saved, and nothing said"));
        if (all.contains(QLatin1String("Error Code")) || all.contains(QLatin1String("Kode :"))) {
            m_tally.serverRefusals << what + QStringLiteral(": ") + QString(all).replace(QLatin1Char('\n'), QLatin1Char(' '));
            return Outcome::RefusedByServer;
        }
        m_tally.refusals.insert(window + QStringLiteral(": ") + QString(all).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return Outcome::Refused;
    }

    // One value into one input of the add dialog of `list`; saves and judges.
    void runCase(TfrmDaftar *list, const QString &window, int inputIndex, const Hostile &h, QString &table)
    {
        const QMap<QString, int> before = table.isEmpty() ? tableCounts() : QMap<QString, int>();
        QString inputName, expected;
        bool saved = false, typedOnly = false;
        recorder().clear();
        onNextModal([&](QWidget *w) {
            QPointer<QWidget> dialog(w);
            const QList<QWidget *> inputs = textInputs(w);
            if (inputIndex >= inputs.size())
                return static_cast<QDialog *>(w)->reject();
            QWidget *target = inputs[inputIndex];
            inputName = target->objectName();
            paste(target, h.value);
            expected = textOf(target);
            // A password is kept as its digest.
            if (auto e = qobject_cast<QLineEdit *>(target); e && e->echoMode() == QLineEdit::Password)
                expected = DM->MD51.digestOfString(expected);
            auto *ok = w->findChild<QPushButton *>(QStringLiteral("btnOK"));
            if (!ok) {
                // A document window of its own kind: typed into, not saved here.
                typedOnly = true;
                return static_cast<QDialog *>(w)->reject();
            }
            fillOthers(w, target);
            QTest::mouseClick(ok, Qt::LeftButton);
            QCoreApplication::processEvents();
            saved = !dialog || !dialog->isVisible();
            if (dialog && dialog->isVisible())
                static_cast<QDialog *>(w)->reject();
        });
        QTest::mouseClick(list->btnTambah, Qt::LeftButton);
        cancelModalActions();
        if (inputName.isEmpty())
            return;
        ++m_tally.cases;
        if (typedOnly) {
            ++m_tally.typedOnly;
            for (const auto &shown : recorder().shown())
                if (shown.icon == MsgIcon::Error)
                    m_tally.failures << window + QStringLiteral(": error box while typing: ") + shown.text;
            return;
        }
        if (saved && table.isEmpty()) {
            const QMap<QString, int> after = tableCounts();
            // The table of the window's rows gained one; others (rights of a
            // new operator) may have gained several.
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                if (it.value() == before.value(it.key()) + 1)
                    table = it.key();
        }
        switch (classify(window, inputName, h.name, saved, table, expected, recorder().texts())) {
        case Outcome::StoredExact: ++m_tally.stored; break;
        case Outcome::Refused: ++m_tally.refused; break;
        case Outcome::RefusedByServer: ++m_tally.refusedByServer; break;
        case Outcome::Failed: ++m_tally.failed; break;
        }
    }

    // The names of the add dialog's text inputs, in the order runCase counts them.
    QStringList inputNames(TfrmDaftar *list)
    {
        QStringList names;
        onNextModal([&](QWidget *w) {
            for (QWidget *input : textInputs(w))
                names << input->objectName();
            static_cast<QDialog *>(w)->reject();
        });
        QTest::mouseClick(list->btnTambah, Qt::LeftButton);
        cancelModalActions();
        return names;
    }

    int inputCount(TfrmDaftar *list) { return int(inputNames(list).size()); }

    // A category for the products, a rack to take them in on, an operator
    // and a reseller employee for the document saves, made on first use.
    struct DocumentParties {
        int idrak = 0, iduser = 0, idkaryawan = 0;
    } m_parties;

    const DocumentParties &documentParties()
    {
        if (m_parties.idrak == 0) {
            exec(QStringLiteral("insert into kategori_barang (kategoribarang, kodekategoribarang) "
                                "values ('Roti', 'DOK')"));
            exec(QStringLiteral("insert into rak (idgudang, nama, keterangan) "
                                "select max(idgudang), 'Rak Dokumen', '' from gudang"));
            exec(QStringLiteral("insert into `user` (uname, pwd, nama) values ('dokumen', '-', 'Operator Dokumen')"));
            m_parties.idrak = scalar(QStringLiteral("select max(idrak) from rak")).toInt();
            m_parties.iduser = scalar(QStringLiteral("select iduser from `user` where uname = 'dokumen'")).toInt();
            m_parties.idkaryawan = scalar(QStringLiteral("select min(idkaryawan) from karyawan")).toInt();
        }
        return m_parties;
    }

    // `h` into the code input of the goods master's add dialog, saved and judged as the sweep judges.
    void storeProductCode(const Hostile &h)
    {
        QAction *action = m_main->findChild<QAction *>(QStringLiteral("act_StokBarang"));
        QVERIFY(action);
        action->setEnabled(true);
        onNextModal([&](QWidget *w) {
            auto *list = qobject_cast<TfrmDaftar *>(w);
            const int codeInput = list ? int(inputNames(list).indexOf(QStringLiteral("edtKodeBarang"))) : -1;
            QString table = QStringLiteral("barang");
            if (codeInput >= 0)
                runCase(list, action->objectName(), codeInput, h, table);
            static_cast<QDialog *>(w)->reject();
        });
        recorder().clear();
        action->trigger();
        cancelModalActions();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each text input of the add dialog must not take more than its column.
    void checkLengths(TfrmDaftar *list, const QString &window, const QString &table)
    {
        if (table.isEmpty())
            return;
        QHash<QString, int> lengths;
        for (const Column &c : columnsOf(table))
            if (c.text && c.length > 0)
                lengths[c.name.toLower()] = c.length;
        onNextModal([&](QWidget *w) {
            for (QWidget *input : textInputs(w)) {
                auto edit = qobject_cast<DbEdit *>(input);
                if (!edit || !edit->link())
                    continue;
                const int column = lengths.value(edit->link()->field().toLower());
                if (column > 0 && edit->maxLength() > column)
                    m_tally.failures << QStringLiteral("%1 / %2: takes %3 characters, its column %4 holds %5")
                                            .arg(window, input->objectName()).arg(edit->maxLength())
                                            .arg(edit->link()->field()).arg(column);
            }
            static_cast<QDialog *>(w)->reject();
        });
        QTest::mouseClick(list->btnTambah, Qt::LeftButton);
        cancelModalActions();
    }

    // ---- numbers beyond their columns -------------------------------------

    // The number inputs of a window: the text inputs that refuse a letter.
    static QList<QWidget *> numberInputs(QWidget *window)
    {
        QList<QWidget *> inputs;
        for (QWidget *w : textInputs(window)) {
            auto *edit = qobject_cast<QLineEdit *>(w);
            QString letter = QStringLiteral("x");
            int position = 0;
            if (edit && edit->validator() && edit->validator()->validate(letter, position) == QValidator::Invalid)
                inputs << w;
        }
        return inputs;
    }

    static QPushButton *saveButton(QWidget *window)
    {
        for (const char *name : {"btnOK", "btnSimpan", "btnSave"}) {
            auto *button = window->findChild<QPushButton *>(QLatin1String(name));
            if (button && button->isVisibleTo(window) && button->isEnabled())
                return button;
        }
        return nullptr;
    }

    static QList<Hostile> numbersBeyondTheirColumns()
    {
        return {{"beyond every column", QStringLiteral("99999999999999999999999")},
                {"sixteen digits", QStringLiteral("1000000000000000")},
                {"below zero", QStringLiteral("-12500")}};
    }

    // One number into one number input of the window `open` shows; saves and
    // judges. No number may reach the server beyond its column, and none
    // below zero is stored.
    void runNumberCase(const QString &window, const std::function<void()> &open, int inputIndex, const Hostile &h)
    {
        const QMap<QString, int> before = tableCounts();
        QString inputName, shown;
        recorder().clear();
        onNextModal([&](QWidget *w) {
            QPointer<QWidget> guard(w);
            const QList<QWidget *> inputs = numberInputs(w);
            QPushButton *save = saveButton(w);
            if (inputIndex < inputs.size() && save) {
                QWidget *target = inputs[inputIndex];
                inputName = target->objectName();
                paste(target, h.value);
                shown = textOf(target);
                fillOthers(w, target);
                QTest::mouseClick(save, Qt::LeftButton);
                QCoreApplication::processEvents();
            }
            if (guard && guard->isVisible())
                static_cast<QDialog *>(w)->reject();
        });
        open();
        cancelModalActions();
        if (inputName.isEmpty())
            return;
        ++m_numberCases;
        const QString what = QStringLiteral("%1 / %2 / %3").arg(window, inputName, QLatin1String(h.name));
        const QString all = recorder().texts().join(QLatin1Char('|'));
        QString grown;
        const QMap<QString, int> after = tableCounts();
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (it.value() > before.value(it.key()))
                grown = it.key();
        bool isNumber = false;
        const double number = parseNumber(shown, &isNumber);
        if (all.contains(QLatin1String("1264")) || all.contains(QLatin1String("Out of range"))
            || all.contains(QLatin1String("Error Code")) || all.contains(QLatin1String("Kode :")))
            m_tally.failures << what + QStringLiteral(": refused by the server: ") + all;
        else if (!grown.isEmpty() && isNumber && number < 0)
            m_tally.failures << what + QStringLiteral(": stored below zero");
        else if (!grown.isEmpty() && isNumber && !storedExactly(grown, SqlNumber(number)))
            m_tally.failures << what + QStringLiteral(": stored differently from what the input shows: ") + shown;
        else if (grown.isEmpty() && all.isEmpty())
            m_tally.failures << what + QStringLiteral(": not saved, and nothing said");
        for (const auto &box : recorder().shown())
            if (box.icon == MsgIcon::Error)
                m_tally.failures << what + QStringLiteral(": error box: ") + box.text;
    }

    int numberInputCount(const std::function<void()> &open)
    {
        int count = 0;
        onNextModal([&](QWidget *w) {
            count = saveButton(w) ? int(numberInputs(w).size()) : 0;
            static_cast<QDialog *>(w)->reject();
        });
        open();
        cancelModalActions();
        return count;
    }

    // Every number case of the window `open` shows.
    void runNumberCases(const QString &window, const std::function<void()> &open)
    {
        const int inputs = numberInputCount(open);
        for (const Hostile &h : numbersBeyondTheirColumns())
            for (int i = 0; i < inputs; ++i)
                runNumberCase(window, open, i, h);
    }

    int m_numberCases = 0;

private slots:
    void initTestCase()
    {
        m_db = new FreshDatabase;
        writeSettingFile(m_folder.path(), m_db->name());
        DM = new TDM(nullptr, m_folder.path());
        QVERIFY(DM->cnDB.isOpen());
        // Parents for the windows whose rows point at one.
        exec(QStringLiteral("insert into gudang (asalgudang) values ('Toko')"));
        exec(QStringLiteral("insert into departement (namadepartement) values ('Produksi')"));
        exec(QStringLiteral("insert into jabatan (jabatan, iddepartement) select 'Kasir', max(iddepartement) from departement"));
        exec(QStringLiteral("insert into karyawan (nik, nama, idjabatan) select 'K0001', 'Budi', max(idjabatan) from jabatan"));
        m_main = new TfrmMenuUtama;
        m_main->show();
    }

    void cleanupTestCase()
    {
        cancelModalActions();
        recorder().answerNext(MsgAnswer::Ok);
        m_main->close();
        delete m_main;
        delete DM;
        delete m_db;
    }

    // Every action of the main menu, in menu order: the window it opens gets
    // every hostile value in every text input.
    void everyWindowTakesHostileInput()
    {
        int windows = 0, typedOnly = 0;
        QStringList opened;
        for (QAction *action : m_main->actlstn + m_main->act_setting) {
            const QString name = action->objectName();
            if (name == QLatin1String("act_Logout") || name == QLatin1String("act_Login"))
                continue;
            action->setEnabled(true);
            QPointer<QWidget> window;
            onNextModal([&](QWidget *w) {
                window = w;
                ++windows;
                opened << name;
                auto *list = qobject_cast<TfrmDaftar *>(w);
                if (list && list->btnTambah->isVisible() && list->btnTambah->isEnabled()) {
                    QString table;
                    const int inputs = inputCount(list);
                    for (const Hostile &h : hostileValues())
                        for (int i = 0; i < inputs; ++i)
                            runCase(list, name, i, h, table);
                    checkLengths(list, name, table);
                } else {
                    // No add dialog: the values are typed and the window closed unsaved.
                    ++typedOnly;
                    for (const Hostile &h : hostileValues())
                        for (QWidget *input : textInputs(w)) {
                            paste(input, h.value);
                            ++m_tally.cases;
                        }
                    if (recorder().shown().size() > 0)
                        for (const auto &s : recorder().shown())
                            if (s.icon == MsgIcon::Error)
                                m_tally.failures << name + QStringLiteral(": error box while typing: ") + s.text;
                }
                if (auto dialog = qobject_cast<QDialog *>(window.data()))
                    dialog->reject();
                else if (window)
                    window->close();
            });
            recorder().clear();
            // As a click on its button would: a refusal ends the action quietly.
            try {
                action->trigger();
            } catch (const EAbort &) {
            } catch (const std::exception &e) {
                m_tally.failures << name + QStringLiteral(": unhandled exception: ") + exceptionText(e);
            }
            cancelModalActions();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(scalar(QStringLiteral("select count(*) from information_schema.tables where table_schema = database() "
                                      "and table_name = 'barang'")).toInt() == 1);
        qInfo("windows opened: %d (%d without an add dialog): %s", windows, typedOnly, qPrintable(opened.join(' ')));
        qInfo("cases (window x input x value): %d; stored byte-exact %d, refused with a message %d, "
              "refused with the server's message %d, typed without a save %d, failed %d",
              m_tally.cases, m_tally.stored, m_tally.refused, m_tally.refusedByServer, m_tally.typedOnly, m_tally.failed);
        for (const QString &r : std::as_const(m_tally.refusals))
            qInfo("refusal: %s", qPrintable(r.left(200)));
        for (const QString &r : std::as_const(m_tally.serverRefusals))
            qInfo("server refusal: %s", qPrintable(r.left(300)));
        for (const QString &f : std::as_const(m_tally.failures))
            qWarning("%s", qPrintable(f.left(400)));
        QVERIFY(windows > 0);
        QCOMPARE(m_tally.failures.size(), 0);
    }

    void storedCodesMoveThroughDocuments_data() { addPlaceholderCodes(); }

    void storedCodesMoveThroughDocuments()
    {
        QFETCH(QString, kode);
        const DocumentParties &p = documentParties();
        const int failures = int(m_tally.failures.size());
        storeProductCode(Hostile{QTest::currentDataTag(), kode});
        QVERIFY2(m_tally.failures.size() == failures, qPrintable(m_tally.failures.mid(failures).join('\n')));
        const QString code = QuotedStr(kode);
        QCOMPARE(scalar(QStringLiteral("select count(*) from barang where binary kodebarang = binary %1").arg(code))
                     .toInt(),
                 1);

        const QDate today = QDate::currentDate();
        const auto rackStock = [&] {
            return scalar(QStringLiteral("select stok from barang_stok where kodebarang = %1 and idrak = %2")
                              .arg(code, QString::number(p.idrak)))
                .toInt();
        };
        IntakeDocument::save(IntakeHeader{today, p.iduser},
                             {IntakeLine{kode, p.idrak, 5, 10000, 7000, 3, today.addDays(3)}});
        QCOMPARE(rackStock(), 5);
        GoodsOutLine out;
        out.kodebarang = kode;
        out.idrak = p.idrak;
        out.jumlah = 2;
        out.hargajual = 10000;
        out.expiredJumlahHari = 3;
        out.expiredTanggal = today.addDays(3);
        const GoodsOutHeader header{today, p.idkaryawan, p.iduser};
        GoodsOutDocument::save(header, {out});
        QCOMPARE(rackStock(), 3);
        out.jumlah = 4;
        QVERIFY_THROWS_EXCEPTION(EStockShortage, GoodsOutDocument::save(header, {out}));
        QCOMPARE(rackStock(), 3);
    }

    // Numbers too large for any column, and below zero, in every number input
    // of every window the main menu opens (through its list's Add, or itself
    // when it is no list), then saved: each case ends stored as the input
    // shows it, or refused with a message of the program, never with the
    // server's "Out of range" and never stored below zero.
    void numbersStayWithinTheirColumns()
    {
        m_tally = Tally();
        // Goods need a category; documents are stored in the name of an operator.
        exec(QStringLiteral("insert into kategori_barang (kodekategoribarang, kategoribarang) values ('UJI', 'Uji')"));
        exec(QStringLiteral("insert into user (uname, nama) values ('penguji', 'Penguji')"));
        CurrentUser = TUser{scalar(QStringLiteral("select max(iduser) from user")).toInt(), QStringLiteral("penguji"),
                            QString(), QStringLiteral("Penguji")};
        for (QAction *action : m_main->actlstn + m_main->act_setting) {
            const QString name = action->objectName();
            if (name == QLatin1String("act_Logout") || name == QLatin1String("act_Login"))
                continue;
            action->setEnabled(true);
            auto trigger = [action, name, this] {
                try {
                    action->trigger();
                } catch (const EAbort &) {
                } catch (const std::exception &e) {
                    m_tally.failures << name + QStringLiteral(": unhandled exception: ") + exceptionText(e);
                }
            };
            bool isList = false;
            onNextModal([&](QWidget *w) {
                auto *list = qobject_cast<TfrmDaftar *>(w);
                isList = list != nullptr;
                if (list && list->btnTambah->isVisible() && list->btnTambah->isEnabled())
                    runNumberCases(name, [list] { QTest::mouseClick(list->btnTambah, Qt::LeftButton); });
                if (auto dialog = qobject_cast<QDialog *>(w))
                    dialog->reject();
                else
                    w->close();
            });
            trigger();
            cancelModalActions();
            if (!isList)
                runNumberCases(name, trigger);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        qInfo("number cases (window x input x value): %d", m_numberCases);
        for (const QString &f : std::as_const(m_tally.failures))
            qWarning("%s", qPrintable(f.left(400)));
        QVERIFY(m_numberCases > 0);
        QCOMPARE(m_tally.failures.size(), 0);
    }
};

KANDIRA_TEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
