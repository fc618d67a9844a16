// The base windows on a tiny table of their own: title-click sorting, Esc,
// the bound add/edit dialog, the standard delete and the search window keys.

#include "CariUnit.h"
#include "DaftarUnit.h"
#include "FormHelpers.h"
#include "GlobalUnit.h"
#include "ProgramIcons.h"
#include "RowLoader.h"
#include "TambahUnit.h"
#include "TestSupport.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QPushButton>
#include <QTabWidget>
#include <QPointer>

using namespace Kandira;
using namespace Kandira::Test;

namespace {

// Add/edit dialog over the probe table. Its OK handler checks the code field first, so a blank
// code stops the save before ensureEditing or the base save runs; requiredInputStopsTheSave relies
// on that order.
class TfrmTambahProbe : public TfrmTambah {
public:
    TfrmTambahProbe()
    {
        // The 10 and 30 equal the varchar sizes of probe's kode and nama columns. The object names
        // are what the tests look up, for example the focus check that expects "edtKode".
        edtKode = addEdit(QStringLiteral("edtKode"), QStringLiteral("kode"), QStringLiteral("Kode"), 10);
        edtNama = addEdit(QStringLiteral("edtNama"), QStringLiteral("nama"), QStringLiteral("Nama"), 30);
    }
    DbEdit *edtKode;
    DbEdit *edtNama;

protected:
    void btnOKClick() override
    {
        // RequireText throws EAbort on a blank or whitespace-only text (see
        // requireFilledShowsTheInputsPage), so nothing after it runs and the dialog stays open
        // with the typed values.
        RequireText(edtKode, QStringLiteral("Kode"));
        ensureEditing();
        TfrmTambah::btnOKClick();
    }
};

// List window over probe. The columns are id, kode and nama in that order, so title section 1
// sorts by kode and section 2 by nama in the title-click tests.
class TfrmDataProbe : public TfrmDaftar {
public:
    TfrmDataProbe()
    {
        setObjectName(QStringLiteral("frmDataProbe"));
        // Ordering by id shows the rows in insertion order. init inserts B, C, A, so row 0 is
        // B/Roti and row 1 is C/Apem, which the edit and delete tests depend on.
        qryDaftar->setSql(QStringLiteral("select * from probe order by id"));
        qryDaftar->setUpdateTable(QStringLiteral("probe"), QStringLiteral("id"));
        dbgDaftar->setColumns({{QStringLiteral("id"), QStringLiteral("Id")},
                               {QStringLiteral("kode"), QStringLiteral("Kode")},
                               {QStringLiteral("nama"), QStringLiteral("Nama")}});
    }

protected:
    // The bool picks the mode: true appends a new row for an add, false edits the current row.
    void _TambahExecute() override { ShowBoundDialog<TfrmTambahProbe>(qryDaftar, true); }
    void _UbahExecute() override
    {
        // On an empty list there is no current key, so neither edit nor delete opens a dialog or
        // shows a message (editAndDeleteOnAnEmptyListDoNothing).
        if (!currentKeyEmpty())
            ShowBoundDialog<TfrmTambahProbe>(qryDaftar, false);
    }
    void _HapusExecute() override
    {
        // standardDelete asks MsgConfirmDelete and runs the lambda only if confirmed. When the row
        // is still referenced (probe_child), it reports MsgDataUsed and the list keeps its rows.
        if (!currentKeyEmpty())
            standardDelete([this] { qryDaftar->deleteRow(); });
    }
};

// A list long enough to come in several chunks, read in the background.
class TfrmLongProbe : public TfrmDaftar {
public:
    // Switching to background loading in the constructor means every later open or refresh fills
    // the query in chunks while the event loop keeps running.
    TfrmLongProbe()
    {
        qryDaftar->setSql(QStringLiteral("select * from probe_long order by id"));
        qryDaftar->setUpdateTable(QStringLiteral("probe_long"), QStringLiteral("id"));
        loadRowsInBackground();
    }
};

// Four whole chunks plus 321 rows, so the count is not a multiple of RowLoadChunk. The load spans
// several appends and ends on a shorter one.
constexpr int LongRows = 4 * RowLoadChunk + 321;

// The list's rows as the database holds them, and as the list holds them.
QStringList databaseRows()
{
    QStringList out;
    QSqlQuery q(sharedConnection());
    q.exec(QStringLiteral("select id, nama from probe_long order by id"));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    return out;
}

// Each row becomes "id|nama", the same shape as databaseRows. Comparing the two lists checks
// content and order together, and catches stale or duplicated rows.
QStringList listedRows(Query *q)
{
    QStringList out;
    for (int r = 0; r < q->rowCount(); ++r)
        out << q->valueAt(r, q->fieldIndex("id")).toString() + QLatin1Char('|')
                + q->valueAt(r, q->fieldIndex("nama")).toString();
    return out;
}

// Search window whose query is opened in the constructor. Rows are ordered by id, so B, C, A: one
// Down from the first row lands on C.
class TfrmCariProbe : public TfrmCari {
public:
    TfrmCariProbe()
    {
        qryCari->setSql(QStringLiteral("select * from probe order by id"));
        qryCari->open();
    }
};

// Reads one field of every fetched row in the query's current order, which shows whether a title
// click reordered the rows in memory.
QStringList column(Query *q, const QString &field)
{
    QStringList out;
    for (int r = 0; r < q->rowCount(); ++r)
        out << q->valueAt(r, q->fieldIndex(field)).toString();
    return out;
}

// Clicks 5 pixels inside the section's left edge on the header viewport. sectionViewportPosition
// allows for horizontal scrolling, so the click lands on that section's title.
void clickTitle(DbGrid *grid, int section)
{
    QHeaderView *h = grid->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, 5));
}

} // namespace

// The database and its tables are made once per run. init restores probe to three rows before each
// test, while probe_long is filled once and shared by all tests.
class TestBaseForms : public QObject {
    Q_OBJECT

    FreshDatabase *m_db = nullptr;
    QSqlDatabase m_conn;

    // The query is opened before show, so the window appears with its three rows already fetched.
    TfrmDataProbe *openList()
    {
        auto *f = new TfrmDataProbe;
        f->qryDaftar->open();
        f->show();
        return f;
    }

private slots:
    void initTestCase()
    {
        m_db = new FreshDatabase;
        m_conn = connectShared(m_db->name());
        // The unique kode gives the duplicate test its error, and probe_child's foreign key makes
        // a referenced probe row undeletable for standardDelete.
        exec(QStringLiteral("create table probe (id int auto_increment primary key, kode varchar(10) not null unique, nama varchar(30))"));
        exec(QStringLiteral("create table probe_child (id int primary key, probe_id int, foreign key (probe_id) references probe(id))"));
        exec(QStringLiteral("create table probe_long (id int primary key, nama varchar(30), harga decimal(12,2))"));
        // seq_1_to_N is MariaDB's sequence table. Row n gets id n, nama "Roti n" and harga n*500,
        // so the names sort as text differently from ids.
        exec(QStringLiteral("insert into probe_long select seq, concat('Roti ', seq), seq * 500 from seq_1_to_%1")
                 .arg(LongRows));
    }
    void cleanupTestCase()
    {
        m_conn.close();
        delete m_db;
    }
    void init()
    {
        // Children go first because their foreign key would otherwise block deleting the probe
        // rows.
        exec(QStringLiteral("delete from probe_child"));
        exec(QStringLiteral("delete from probe"));
        // Auto-increment ids follow this order, so by id the list is B, C, A, while sorting by
        // kode gives A, B, C.
        exec(QStringLiteral("insert into probe (kode, nama) values ('B', 'Roti'), ('C', 'Apem'), ('A', 'Donat')"));
        // Clearing the recorder means each test's message checks see only the messages that test
        // raised.
        recorder().clear();
    }
    // Delivers pending deleteLater deletions, so windows closed in one test are destroyed before
    // the next test runs.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void savedDocumentOffersItsNote_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("printerFails");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("printed");
        // Every row answers the MsgSaved notice with Ok, and the "answer" column answers "Cetak
        // Nota?". Cancel prints nothing; Ok prints the document number once.
        QTest::newRow("no note") << MsgAnswer::Cancel << false << QStringList{MsgSaved, "Cetak Nota?"} << QStringList();
        QTest::newRow("note") << MsgAnswer::Ok << false << QStringList{MsgSaved, "Cetak Nota?"}
                              << QStringList{"RS0000007"};
        QTest::newRow("note fails: the document stays")
            << MsgAnswer::Ok << true
            << QStringList{MsgSaved, "Cetak Nota?",
                           "Nota RS0000007 tidak dapat dicetak; setoran sudah tersimpan.\nprinter is off"}
            << QStringList{"RS0000007"};
    }
    void savedDocumentOffersItsNote()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, printerFails);
        // Answers are used in order: the first for the saved notice, the second for the note
        // question.
        recorder().answerNext(MsgAnswer::Ok);
        recorder().answerNext(answer);
        QStringList printed;
        // The printer lambda may throw EMessage. The third row expects that error to come back as
        // one more message naming the document, not as an exception out of this call.
        InformSavedAndOfferNote(QStringLiteral("RS0000007"), QStringLiteral("setoran"), [&](const QString &no) {
            printed << no;
            if (printerFails)
                throw EMessage(QStringLiteral("printer is off"));
        });
        QTEST(recorder().texts(), "texts");
        QTEST(printed, "printed");
    }

    // The first click on a title sorts ascending, the next descending, and so on. Row D, inserted
    // after opening, never appears, so the sort works on the fetched rows only.
    void titleClicksSortInMemory()
    {
        QPointer<TfrmDataProbe> f = openList();
        exec(QStringLiteral("insert into probe (kode, nama) values ('D', 'Bolu')")); // not fetched: no statement is sent
        clickTitle(f->dbgDaftar, 1);
        QCOMPARE(column(f->qryDaftar, "kode"), QStringList({"A", "B", "C"}));
        clickTitle(f->dbgDaftar, 1);
        QCOMPARE(column(f->qryDaftar, "kode"), QStringList({"C", "B", "A"}));
        clickTitle(f->dbgDaftar, 1);
        QCOMPARE(column(f->qryDaftar, "kode"), QStringList({"A", "B", "C"}));
        // One flag per window: the next title sorts the other way round.
        clickTitle(f->dbgDaftar, 2);
        // The kode title's third click left the flag ascending, so this first click on nama sorts
        // descending: Roti, Donat, Apem.
        QCOMPARE(column(f->qryDaftar, "nama"), QStringList({"Roti", "Donat", "Apem"}));
        f->close();
    }

    // The list's buttons and its dialog's show the program's own pictures,
    // not the desktop's or the style's.
    void buttonsShowTheProgramsPictures()
    {
        QPointer<TfrmDataProbe> f = openList();
        // Icons are compared as 32-pixel images. The isNull check keeps two missing icons from
        // counting as equal.
        const auto same = [](QPushButton *b, const char *name) {
            const QImage shown = b->icon().pixmap(32).toImage();
            return !shown.isNull() && shown == ProgramIcon(QLatin1String(name), b).pixmap(32).toImage();
        };
        QVERIFY(same(f->btnTambah, "list-add"));
        QVERIFY(same(f->btnUbah, "document-edit"));
        QVERIFY(same(f->btnHapus, "edit-delete"));
        bool dialogChecked = false;
        // The callback runs once the dialog is shown modally. Esc closes it, so the mouse click
        // below returns and dialogChecked can be checked.
        onNextModal([&](QWidget *dlg) {
            auto *d = dynamic_cast<TfrmTambahProbe *>(dlg);
            dialogChecked = same(d->btnOK, "dialog-ok-apply") && same(d->btnBatal, "dialog-cancel");
            QTest::keyClick(d->edtNama, Qt::Key_Escape);
        });
        QTest::mouseClick(f->btnTambah, Qt::LeftButton);
        QVERIFY(dialogChecked);
        f->close();
    }

    // Esc on the grid closes the window and schedules its deletion. Sending DeferredDelete
    // destroys it, which clears the QPointer. The reopened window has its own fresh, unset sort
    // flag and three rows.
    void escFreesAndReopeningBuildsAFreshWindow()
    {
        QPointer<TfrmDataProbe> f = openList();
        clickTitle(f->dbgDaftar, 1);
        QVERIFY(f->sortAscending());
        QTest::keyClick(f->dbgDaftar, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f);
        QPointer<TfrmDataProbe> again = openList();
        QVERIFY(!again->sortAscending());
        QCOMPARE(again->qryDaftar->rowCount(), 3);
        again->close();
    }

    // While a long list comes in, a key is served between its chunks (here
    // Ctrl+End, to the last row so far), a title click does not sort half a
    // list, and the rows in the end are the database's.
    void longListAnswersWhileItLoads()
    {
        // On the first rowsAppended only, a title click and a posted Ctrl+End go in mid-load. The
        // first currentChanged to a row above 0 records how many rows had arrived and whether
        // loading was still under way.
        QPointer<TfrmLongProbe> f = new TfrmLongProbe;
        f->show();
        Query *q = f->qryDaftar;
        bool keyPosted = false;
        int rowsAtKey = -1;
        bool loadingAtKey = false;
        connect(q, &Query::rowsAppended, f, [&] {
            // std::exchange returns the old value, so only the first append acts and later chunks
            // pass through.
            if (std::exchange(keyPosted, true))
                return;
            clickTitle(f->dbgDaftar, 1); // "nama": not sorted while loading
            QCoreApplication::postEvent(f->dbgDaftar, new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier));
        });
        connect(q, &Query::currentChanged, f, [&](int row) {
            if (row > 0 && rowsAtKey < 0) {
                rowsAtKey = q->rowCount();
                loadingAtKey = q->isLoading();
            }
        });
        q->open();
        // open returns before all rows have arrived, so the checks below see a load that really
        // was in progress.
        QVERIFY(q->isLoading());
        QVERIFY(waitForRows(q));
        QVERIFY(loadingAtKey);
        // A count strictly between 0 and LongRows shows that the key was handled between chunks,
        // not after the load finished.
        QVERIFY(rowsAtKey > 0 && rowsAtKey < LongRows);
        // The later chunks leave the cursor on the row Ctrl+End reached: rowsAtKey - 1, the last
        // row loaded at that moment.
        QCOMPARE(q->recNo(), rowsAtKey - 1); // the user's row stays
        QCOMPARE(f->dbgDaftar->currentIndex().row(), rowsAtKey - 1);
        QCOMPARE(f->dbgDaftar->model()->rowCount(), LongRows);
        QCOMPARE(listedRows(q), databaseRows());
        clickTitle(f->dbgDaftar, 1); // once complete, a title click sorts
        // Sorting "Roti n" as text puts "Roti 10" right after "Roti 1", whereas id order would put
        // "Roti 2" there.
        QCOMPARE(q->valueAt(0, q->fieldIndex("nama")).toString(), QStringLiteral("Roti 1"));
        QCOMPARE(q->valueAt(1, q->fieldIndex("nama")).toString(), QStringLiteral("Roti 10"));
        f->close();
    }

    // Refresh, a new search or closing the window while the rows come in:
    // the load under way is given up, and none of its rows shows later.
    void interruptedLoadLeavesNoStaleRows_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("refresh") << "refresh";
        QTest::newRow("open again") << "open";
        QTest::newRow("close the window") << "close";
    }
    // Opens and waits for the whole list, moves to row 4 (id 5), then refreshes. On that refresh's
    // first chunk it changes id 1 in the database and interrupts with the chosen action.
    void interruptedLoadLeavesNoStaleRows()
    {
        QFETCH(QString, action);
        QPointer<TfrmLongProbe> f = new TfrmLongProbe;
        f->show();
        Query *q = f->qryDaftar;
        q->open();
        QVERIFY(waitForRows(q));
        f->dbgDaftar->setCurrentIndex(f->dbgDaftar->model()->index(4, 0)); // id 5
        bool interrupted = false;
        connect(q, &Query::rowsAppended, f, [&] {
            if (std::exchange(interrupted, true))
                return;
            // The update lands after the interrupted load already delivered row 1 as "Roti 1". A
            // surviving row from that load would show the old name instead of Donat.
            exec(QStringLiteral("update probe_long set nama = 'Donat' where id = 1"));
            if (action == QLatin1String("refresh"))
                q->refresh();
            else if (action == QLatin1String("open"))
                q->open();
            else
                f->close();
        });
        q->refresh();
        // Closing destroys the window, so the check waits for the destruction and for the
        // background reader. It then opens a new window to confirm that the next load reads the
        // current rows.
        if (action == QLatin1String("close")) {
            QSignalSpy gone(f.data(), &QObject::destroyed);
            QVERIFY(gone.wait());
            QVERIFY(interrupted);
            waitForRowLoads();
            QCoreApplication::processEvents(); // the reader's last news finds no list
            f = new TfrmLongProbe;
            q = f->qryDaftar;
            q->open();
        }
        QVERIFY(waitForRows(q));
        QVERIFY(interrupted);
        QCOMPARE(listedRows(q), databaseRows());
        QCOMPARE(q->valueAt(0, q->fieldIndex("nama")).toString(), QStringLiteral("Donat"));
        // A refresh keeps the row the user was on; an open starts at the first.
        QCOMPARE(q->value("id").toInt(), action == QLatin1String("refresh") ? 5 : 1);
        // probe_long is not reset by init, so id 1 gets its original name back for the other tests
        // that expect "Roti 1".
        exec(QStringLiteral("update probe_long set nama = 'Roti 1' where id = 1"));
        f->close();
    }

    // The reader's session ends (a restarted server, a killed session): the
    // next load opens its connection again and reads every row, unnoticed.
    void lostReaderConnectionIsOpenedAgain()
    {
        // After a full load, the one other session in this database besides the shared connection
        // is taken to be the reader. It is killed, then a refresh must read every row with no
        // message and from a different session id.
        QPointer<TfrmLongProbe> f = new TfrmLongProbe;
        Query *q = f->qryDaftar;
        q->open();
        QVERIFY(waitForRows(q));
        // Waiting for the reader to finish means its session is idle and listed when the process
        // list is read.
        waitForRowLoads();
        const QString others = QStringLiteral("select id from information_schema.processlist"
                                              " where db = database() and id <> connection_id()");
        const QVariant reader = scalar(others);
        QVERIFY(reader.isValid());
        exec(QStringLiteral("kill connection %1").arg(reader.toLongLong()));
        q->refresh();
        QVERIFY(waitForRows(q));
        QCOMPARE(listedRows(q), databaseRows());
        QCOMPARE(recorder().texts(), QStringList());
        QVERIFY(scalar(others).toLongLong() != reader.toLongLong());
        f->close();
    }

    // "Z" is typed into a new row, then Esc cancels it. The list stays at three rows in Browse
    // state and the database still holds three rows.
    void cancelledAddLeavesNoRow()
    {
        QPointer<TfrmDataProbe> f = openList();
        onNextModal([](QWidget *dlg) {
            auto *d = dynamic_cast<TfrmTambahProbe *>(dlg);
            QTest::keyClicks(d->edtKode, QStringLiteral("Z"));
            QTest::keyClick(d->edtNama, Qt::Key_Escape);
        });
        QTest::mouseClick(f->btnTambah, Qt::LeftButton);
        QCOMPARE(f->qryDaftar->rowCount(), 3);
        QCOMPARE(f->qryDaftar->state(), Query::Browse);
        QCOMPARE(scalar(QStringLiteral("select count(*) from probe")).toInt(), 3);
        f->close();
    }

    // Code A already exists, so the unique key rejects the first save. The test expects one
    // "Duplication of Data" message, the dialog still open and the typed name kept; changing the
    // code to E then saves.
    void duplicateKeepsTheDialogOpen()
    {
        QPointer<TfrmDataProbe> f = openList();
        bool stayedOpen = false;
        QString typed;
        onNextModal([&](QWidget *dlg) {
            auto *d = dynamic_cast<TfrmTambahProbe *>(dlg);
            QTest::keyClicks(d->edtKode, QStringLiteral("A"));
            QTest::keyClicks(d->edtNama, QStringLiteral("Kembar"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            stayedOpen = d->isVisible();
            typed = d->edtNama->text();
            // Corrected, the same dialog saves.
            d->edtKode->clear();
            QTest::keyClicks(d->edtKode, QStringLiteral("E"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(f->btnTambah, Qt::LeftButton);
        QVERIFY(stayedOpen);
        QCOMPARE(typed, QStringLiteral("Kembar"));
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Duplication of Data")});
        QCOMPARE(scalar(QStringLiteral("select nama from probe where kode='E'")).toString(), QStringLiteral("Kembar"));
        // The list shows the new row with the key the database gave it.
        QCOMPARE(f->qryDaftar->value("id"), scalar(QStringLiteral("select id from probe where kode='E'")));
        f->close();
    }

    // Saving with an empty code shows the required-field message and puts focus on edtKode. reject
    // then closes the dialog, and the table still holds three rows.
    void requiredInputStopsTheSave()
    {
        QPointer<TfrmDataProbe> f = openList();
        QString focused;
        onNextModal([&](QWidget *dlg) {
            auto *d = dynamic_cast<TfrmTambahProbe *>(dlg);
            QTest::keyClicks(d->edtNama, QStringLiteral("Tanpa kode"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            // The dialog's own focus child: on a busy machine the window may
            // not have become the active one yet.
            focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            d->reject();
        });
        QTest::mouseClick(f->btnTambah, Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Kode must be filled.")});
        QCOMPARE(focused, QStringLiteral("edtKode"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from probe")).toInt(), 3);
        f->close();
    }

    // Edits the current row (B/Roti) and cancels. Both the list and the database must still say
    // Roti.
    void cancelledEditRestoresTheRow()
    {
        QPointer<TfrmDataProbe> f = openList();
        onNextModal([](QWidget *dlg) {
            auto *d = dynamic_cast<TfrmTambahProbe *>(dlg);
            d->edtNama->clear();
            QTest::keyClicks(d->edtNama, QStringLiteral("Berubah"));
            QTest::mouseClick(d->btnBatal, Qt::LeftButton);
        });
        QTest::mouseClick(f->btnUbah, Qt::LeftButton);
        QCOMPARE(f->qryDaftar->text("nama"), QStringLiteral("Roti"));
        QCOMPARE(scalar(QStringLiteral("select nama from probe where kode='B'")).toString(), QStringLiteral("Roti"));
        f->close();
    }

    // The first row (B) gets a child row. With no answer queued, the recorder's reply lets the
    // confirmation through, and the delete then fails with MsgDataUsed.
    void standardDelete()
    {
        QPointer<TfrmDataProbe> f = openList();
        const QVariant usedId = f->qryDaftar->value("id");
        exec(QStringLiteral("insert into probe_child values (1, %1)").arg(usedId.toInt()));
        QTest::mouseClick(f->btnHapus, Qt::LeftButton);
        QCOMPARE(recorder().texts(), QStringList({MsgConfirmDelete, MsgDataUsed}));
        QCOMPARE(f->qryDaftar->rowCount(), 3);

        recorder().clear();
        recorder().answerNext(MsgAnswer::Cancel);
        // recNo is zero-based (compare the grid row checks elsewhere), so row 1 is C. The queued
        // Cancel leaves it in place; the next attempt, with no answer queued, deletes it.
        f->qryDaftar->setRecNo(1);
        QTest::mouseClick(f->btnHapus, Qt::LeftButton);
        QCOMPARE(f->qryDaftar->rowCount(), 3);

        f->qryDaftar->setRecNo(1);
        QTest::mouseClick(f->btnHapus, Qt::LeftButton);
        QCOMPARE(f->qryDaftar->rowCount(), 2);
        QCOMPARE(scalar(QStringLiteral("select count(*) from probe where kode='C'")).toInt(), 0);
        f->close();
    }

    // The table is emptied before the list opens, so neither button finds a current key and no
    // dialog or message appears.
    void editAndDeleteOnAnEmptyListDoNothing()
    {
        exec(QStringLiteral("delete from probe"));
        QPointer<TfrmDataProbe> f = openList();
        QTest::mouseClick(f->btnUbah, Qt::LeftButton);
        QTest::mouseClick(f->btnHapus, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(recorder().texts(), QStringList());
        f->close();
    }

    // RequireText brings the widget's tab page to the front whether the text is filled or not. A
    // whitespace-only text throws EAbort, shows the message and moves focus to the widget.
    void requireFilledShowsTheInputsPage()
    {
        QTabWidget tabs;
        auto *first = new QWidget;
        auto *second = new QWidget;
        auto *kode = new QLineEdit(second);
        kode->setObjectName(QStringLiteral("edtKode"));
        tabs.addTab(first, QStringLiteral("Umum"));
        tabs.addTab(second, QStringLiteral("Detail"));
        tabs.show();
        // The window must be active so the focusWidget check after the failed RequireText sees the
        // focus that was set.
        QApplication::setActiveWindow(&tabs);
        QVERIFY(QTest::qWaitForWindowActive(&tabs));

        kode->setText(QStringLiteral("K01"));
        QVERIFY(RequireText(kode, QStringLiteral("Kode")));
        QCOMPARE(tabs.currentWidget(), second); // filled, and still brought to the front
        QCOMPARE(recorder().texts(), QStringList());

        tabs.setCurrentWidget(first);
        kode->setText(QStringLiteral("   "));
        QVERIFY_THROWS_EXCEPTION(EAbort, RequireText(kode, QStringLiteral("Kode")));
        QCOMPARE(tabs.currentWidget(), second);
        QCOMPARE(recorder().texts(), QStringList{QStringLiteral("Kode must be filled.")});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(kode));
    }

    // Search keys: Down in the edit moves focus to the grid, F3 in the grid goes back to the edit,
    // Return in the edit moves to OK, and Return in the grid accepts the current row.
    void searchWindowKeys()
    {
        QPointer<TfrmCariProbe> f = new TfrmCariProbe;
        f->show();
        QApplication::setActiveWindow(f);
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->edtCari->setFocus();
        QTest::keyClick(f->edtCari, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->dbgCari));
        QTest::keyClick(f->dbgCari, Qt::Key_F3);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->edtCari));
        QTest::keyClick(f->edtCari, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->btnOK));
        f->dbgCari->setFocus();
        // From the first row (B), one Down moves to C, so the accepted row's kode is C.
        QTest::keyClick(f->dbgCari, Qt::Key_Down);
        QTest::keyClick(f->dbgCari, Qt::Key_Return);
        QCOMPARE(f->result(), int(QDialog::Accepted));
        QCOMPARE(f->qryCari->text("kode"), QStringLiteral("C"));
    }
};

KANDIRA_TEST_MAIN(TestBaseForms)
#include "tst_baseforms.moc"
