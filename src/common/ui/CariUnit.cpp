/*
 * Base search window. A keyword bar on top (label, edit, search button, export) sits over a grid
 * of qryCari, with a status bar whose last panel shows the result count. Subclasses override
 * btnOKClick to run their search through openResult, and rowChosen to pass on the current row.
 * formKeyDown handles the keyboard: Esc closes, F3 returns to the keyword, Down moves from keyword
 * to grid, Enter steps keyword → button → search, and Enter on the grid picks the row and accepts.
 * execWithKeyword can search before showing the window modally.
 */
#include "CariUnit.h"

#include "ExportAction.h"
#include "UserAction.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace Kandira {

TfrmCari::TfrmCari(QWidget *parent) : TForm(parent)
{
    resize(411, 250);
    setWindowTitle(QStringLiteral("Cari"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlCari = new QWidget(this);
    pnlCari->setObjectName(QStringLiteral("pnlCari"));
    pnlCari->setFixedHeight(55);
    auto *top = new QHBoxLayout(pnlCari);
    lblCari = new QLabel(QStringLiteral("Cari"), pnlCari);
    lblCari->setObjectName(QStringLiteral("lblCari"));
    edtCari = new QLineEdit(pnlCari);
    edtCari->setObjectName(QStringLiteral("edtCari"));
    edtCari->setFont(QFont(QStringLiteral("Tahoma"), 9));
    btnOK = new QPushButton(QStringLiteral("..."), pnlCari);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setFixedSize(24, 21);
    btnOK->setAutoDefault(false);
    top->addWidget(lblCari);
    top->addWidget(edtCari, 1);
    top->addWidget(btnOK);
    // Export reads whatever the grid currently shows.
    _Export = new ExportAction(this, [this] { return gridExport(dbgCari); });
    top->addWidget(_Export->makeButton(pnlCari));
    layout->addWidget(pnlCari);

    pnlData = new QWidget(this);
    pnlData->setObjectName(QStringLiteral("pnlData"));
    auto *data = new QVBoxLayout(pnlData);
    data->setContentsMargins(0, 0, 0, 0);
    qryCari = new Query(this);
    qryCari->setObjectName(QStringLiteral("qryCari"));
    dsCari = new DataSource(this);
    dsCari->setObjectName(QStringLiteral("dsCari"));
    dsCari->setDataSet(qryCari);
    dbgCari = new DbGrid(pnlData);
    dbgCari->setObjectName(QStringLiteral("dbgCari"));
    dbgCari->setDataSource(dsCari);
    StatusBar1 = new QStatusBar(pnlData);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    const QList<QPair<QString, int>> panels = {{QStringLiteral("[Esc] Close"), 75},
                                               {QStringLiteral("[F3] Back to Keyword Field"), 175},
                                               {QString(), 50}};
    // The loop leaves m_resultPanel on the last, empty panel, which openResult fills with the
    // count.
    for (const auto &p : panels) {
        auto *panel = new QLabel(p.first, StatusBar1);
        panel->setMinimumWidth(p.second);
        StatusBar1->addWidget(panel);
        m_resultPanel = panel;
    }
    m_resultPanel->setObjectName(QStringLiteral("lblHasil"));
    data->addWidget(dbgCari, 1);
    data->addWidget(StatusBar1);
    layout->addWidget(pnlData, 1);

    connect(btnOK, &QPushButton::clicked, this, guarded([this] { btnOKClick(); }));
    connect(dbgCari, &DbGrid::titleClicked, this, guarded([this](const QString &field) {
        // One flag serves every column, so each title click flips the direction, whichever column
        // is clicked.
        m_sortAscending = !m_sortAscending;
        qryCari->sort(field, m_sortAscending);
    }));
}

bool TfrmCari::formKeyDown(QKeyEvent *key, QWidget *focused)
{
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F3:
        edtCari->setFocus();
        return true;
    case Qt::Key_Down:
        // Down only jumps from the keyword field. Elsewhere it is left unhandled, so the grid
        // moves its row as usual.
        if (focused != edtCari)
            return false;
        dbgCari->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The first Enter only moves focus to the button; a second Enter runs the search.
        if (focused == edtCari) {
            btnOK->setFocus();
            return true;
        }
        if (focused == btnOK) {
            btnOK->click();
            return true;
        }
        if (focused == dbgCari) {
            // The window closes whatever the opener makes of the row.
            struct CloseAfter {
                TfrmCari *f;
                // The destructor runs when the block ends, even if rowChosen throws, so the window
                // is accepted either way.
                ~CloseAfter() { f->accept(); }
            } closeAfter{this};
            // A row is passed on only when a result is open, non-empty and has a current row.
            if (qryCari->isOpen() && !qryCari->isEmpty() && qryCari->recNo() >= 0)
                rowChosen();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TfrmCari::execWithKeyword(const QString &keyword)
{
    // An empty keyword just opens the window with no search.
    if (!keyword.isEmpty()) {
        edtCari->setText(keyword);
        // If the search fails, the window is closed and the error goes to the caller, so exec is
        // never reached.
        try {
            btnOKClick();
        } catch (...) {
            close();
            throw;
        }
        // With rows found, the grid gets focus so that Enter picks the current row at once.
        if (qryCari->isOpen() && !qryCari->isEmpty())
            dbgCari->setFocus();
    }
    exec();
}

void TfrmCari::openResult(const QString &sql, int shown)
{
    // Closed before the new text is set and reopened.
    qryCari->close();
    qryCari->setSql(sql);
    qryCari->open();
    // Callers ask for shown + 1 rows. With shown 50, a 51-row result is trimmed to 50 and the
    // panel says only the first 50 rows are listed. Otherwise it shows the row count.
    m_cutOff = qryCari->keepFirstRows(shown);
    m_resultPanel->setText(m_cutOff ? QStringLiteral("Hanya %1 baris pertama; perjelas kata kunci").arg(shown)
                                    : QStringLiteral("%1 baris").arg(qryCari->rowCount()));
}

} // namespace Kandira
