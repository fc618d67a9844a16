#pragma once
// The lines of a document being entered, kept on the client until the save
// writes them in one statement: the model the grid shows, the grid (Del
// removes a line, editable columns are edited in place), the looked-up item
// of the line being entered, and the paired discount inputs (% or Rp).
//
// Each window declares its columns; the lines are a typed draft that checks
// them (DraftLinesModel) or named values with the window's own check
// (DocumentLinesModel). Either way one check runs for a new line and for
// every edit in the grid alike, so an edit can never skip a check that
// adding the line would have made.

#include "DocumentSave.h"
#include "GoodsLookup.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariantMap>

#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace Kandira {

class MoneyEdit;

// One column of a lines grid: field, title, width, display format (",0"
// amounts, "0.00" two decimals) and whether the cashier may edit it.
struct LineColumn {
    QString field;
    QString title;
    int width = 0;
    QString format{};
    bool editable = false;
    bool visible = true;
};

// What a lines grid shows: declared columns over a document's lines, the
// read API the windows and their totals use, Del and in-place edits. How
// the lines are kept is the subclass's: a typed draft (DraftLinesModel) or
// named values (DocumentLinesModel).
class LinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LinesModel(QObject *parent = nullptr);

    void setColumns(const QList<LineColumn> &columns);
    QList<LineColumn> columns() const { return m_columns; }
    // The column that shows `field`, or -1.
    int columnOf(const QString &field) const;
    // The table the lines are stored in: each number field that is one of
    // its columns must hold a value the column can store, for a new line and
    // a grid edit alike, before the line's own check ("<title> tidak boleh
    // melebihi ...!").
    void setStoredIn(const QString &table) { m_table = table; }

    virtual int count() const = 0;
    bool isEmpty() const { return count() == 0; }
    // A field of a line as the grid shows it (null outside the lines).
    virtual QVariant value(int row, const QString &field) const = 0;
    double sum(const QString &field) const;

    void removeLine(int row);
    void clear();
    // A shown field follows something outside the lines (a header date):
    // shows and sums it afresh.
    void recompute();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A grid edit: the line with the new value goes through the line check;
    // a refused value leaves the line unchanged (the warning has been shown).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // After every add, removal, edit or clearing: totals follow from here.
    void linesChanged();

protected:
    // Refuses (WarnAndAbort) a number `field` holds that its column of the
    // setStoredIn table cannot store.
    void checkColumn(const QString &field, const QVariant &value) const;
    // The line at `row` with `field` set to `value`, checked and stored;
    // a refusal ends the action (WarnAndAbort).
    virtual void editLine(int row, const QString &field, const QVariant &value) = 0;
    virtual void removeStored(int row) = 0;
    virtual void clearStored() = 0;
    // Appends through `store` (which has checked the line) as one new row.
    template <class Store>
    void appendRow(Store &&store)
    {
        const int row = count();
        beginInsertRows(QModelIndex(), row, row);
        store();
        endInsertRows();
        emit linesChanged();
    }

private:
    QList<LineColumn> m_columns;
    QString m_table;
};

// A lines grid over named values: each window declares the fields that
// tell two lines apart, its computed fields and one check of a line; the
// check runs for a new line and for every edit in the grid alike, so an
// edit can never skip a check that adding the line would have made.
class DocumentLinesModel : public LinesModel {
    Q_OBJECT
public:
    using Line = QVariantMap;

    explicit DocumentLinesModel(QObject *parent = nullptr);

    // Two lines with the same values in these fields are one too many.
    void setKeyFields(const QStringList &fields) { m_keyFields = fields; }
    // A field computed from the stored ones (a subtotal), shown and summed alike.
    void setComputed(const QString &field, std::function<QVariant(const Line &)> compute);
    // The window's check of a line, for a new line and for a grid edit alike:
    // it may complete the line (derived figures) and refuses it with
    // WarnAndAbort. `row` is -1 for a new line.
    void setLineCheck(std::function<void(Line &line, int row)> check) { m_check = std::move(check); }

    int count() const override { return m_lines.size(); }
    QVariant value(int row, const QString &field) const override;
    // The stored fields and the computed ones.
    Line line(int row) const;
    QVector<Line> lines() const;
    // The row of the line with the same key, or -1.
    int find(const Line &line) const;

    // Checks the line, refuses a second line with the same key ("Duplication
    // of Data") and appends it. A refusal leaves the lines as they were and
    // ends the action (EAbort, after the warning).
    void addLine(Line line);

protected:
    void editLine(int row, const QString &field, const QVariant &value) override;
    void removeStored(int row) override { m_lines.remove(row); }
    void clearStored() override { m_lines.clear(); }

private:
    QVariant computedOrStored(const Line &line, const QString &field) const;
    // The columns' bounds, then the window's check.
    void check(Line &line, int row) const;

    QStringList m_keyFields;
    QList<QPair<QString, std::function<QVariant(const Line &)>>> m_computed;
    std::function<void(Line &, int)> m_check;
    QVector<Line> m_lines;
};

// One field of a typed line as a grid shows it, and how an edit in the grid
// sets it (editable columns only).
template <class Line>
struct DraftField {
    using Read = std::function<QVariant(const Line &)>;
    using Write = std::function<void(Line &, const QVariant &)>;

    DraftField(const QString &name, Read read, Write write = nullptr)
        : name(name), read(std::move(read)), write(std::move(write)) {}

    QString name;
    Read read;
    Write write;
};

// A lines grid over a typed draft (SaleDraft and its kin): it reads the
// draft's lines through declared fields and changes them only through the
// draft's own line check. The draft offers Line, Problem (None when a line
// passes), lines(), checkLine(line, row), insertLine, replaceLine,
// removeLine and clear; the window words a problem (`refuse` warns and
// ends the action), for a new line (`row` -1) or a grid edit.
template <class Draft>
class DraftLinesModel : public LinesModel {
public:
    using Line = typename Draft::Line;
    using Problem = typename Draft::Problem;
    using Refusal = std::function<void(Problem problem, int row)>;

    DraftLinesModel(Draft &draft, QObject *parent = nullptr) : LinesModel(parent), m_draft(draft) {}

    void setFields(const QList<DraftField<Line>> &fields) { m_fields = fields; }
    void setRefusal(Refusal refuse) { m_refuse = std::move(refuse); }

    const Draft &draft() const { return m_draft; }
    int count() const override { return m_draft.lines().size(); }
    QVariant value(int row, const QString &field) const override
    {
        if (row < 0 || row >= count())
            return {};
        for (const DraftField<Line> &f : m_fields)
            if (f.name == field)
                return f.read(m_draft.lines()[row]);
        return {};
    }

    // Checks the line and appends it; a refusal leaves the lines as they were.
    void addLine(Line line)
    {
        check(line, -1);
        addStoredLine(line);
    }
    // A stored document's line as it is: the checks are for new lines.
    void addStoredLine(const Line &line)
    {
        appendRow([&] { m_draft.insertLine(line); });
    }

protected:
    void editLine(int row, const QString &field, const QVariant &value) override
    {
        Line changed = m_draft.lines()[row];
        for (const DraftField<Line> &f : m_fields)
            if (f.name == field && f.write)
                f.write(changed, value);
        check(changed, row);
        m_draft.replaceLine(row, changed);
    }
    void removeStored(int row) override { m_draft.removeLine(row); }
    void clearStored() override { m_draft.clear(); }

private:
    void check(Line &line, int row)
    {
        for (const DraftField<Line> &f : m_fields)
            checkColumn(f.name, f.read(line));
        const Problem problem = m_draft.checkLine(line, row);
        if (problem != Problem::None) {
            m_refuse(problem, row);
            throw EAbort();
        }
    }

    Draft &m_draft;
    QList<DraftField<Line>> m_fields;
    Refusal m_refuse;
};

// The grid over a LinesModel: whole-row selection, bold titles, Del
// removes the current line, editable columns take a number typed with the
// program's separators.
class LinesGrid : public QTableView {
    Q_OBJECT
public:
    explicit LinesGrid(QWidget *parent = nullptr);
    void setLinesModel(LinesModel *model);
    LinesModel *linesModel() const { return m_model; }

signals:
    void lineRemoved(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPointer<LinesModel> m_model;
};

// The looked-up item of the line being entered (a product on a rack, a raw
// material): set by a lookup or a search, forgotten as soon as the code is
// edited, so a line is only ever added with the item its code names.
class LineEntry : public QObject {
    Q_OBJECT
public:
    explicit LineEntry(QLineEdit *code, QObject *parent = nullptr);

    // The row the lookup found, its fields named as the window names them;
    // the code input shows `codeField` of it.
    void setItem(const QVariantMap &item, const QString &codeField);
    void clearItem();
    bool hasItem() const { return !m_item.isEmpty(); }
    QVariantMap item() const { return m_item; }
    QVariant value(const QString &field) const { return m_item.value(field); }

    // A product on a rack, as the goods search or the code lookup hands it
    // over: kodebarang, namabarang, idrak, rak, stok, hargajual.
    void setGoods(const ChosenGoods &goods);
    // The looked-up product on its rack as the start of a typed line (a
    // SaleLine, a GoodsOutLine): code, name, rack and the rack's stock.
    template <class Line>
    Line goodsLine() const
    {
        Line line;
        line.kodebarang = value("kodebarang").toString();
        line.namabarang = value("namabarang").toString();
        line.idrak = value("idrak").toInt();
        line.rak = value("rak").toString();
        line.stok = value("stok").toInt();
        return line;
    }
    // Looks the typed code up in the scope's racks (one request) and takes
    // the first rack found; no code warns "<caption> must be filled.", an
    // unknown one forgets the item and warns "Data not found".
    void lookUpGoods(const QString &caption, const GoodsSearchScope &scope);

signals:
    // Looked up or forgotten: the window fills or empties the item's inputs.
    void itemChanged();

private:
    QLineEdit *m_code;
    QVariantMap m_item;
};

// A code input that shows what is typed (or scanned) in upper case.
void KeepUpperCase(QLineEdit *code);

// The inputs that show the looked-up goods of the line being entered: the
// name, the price (the product's, which the user may change), the rack and
// its stock ("Stok" while nothing is looked up).
struct GoodsInputs {
    QLineEdit *name;
    MoneyEdit *price;
    QLineEdit *rack;
    QLabel *stock;

    void show(const LineEntry &entry) const;
};

// A discount given in % or in Rp of a base figure (a unit price, a grand
// total). With option buttons the chosen option enables its input and the
// other one follows it; without them, the input edited last leads. A
// change of the base recomputes the following figure.
class DiscountInputs : public QObject {
    Q_OBJECT
public:
    DiscountInputs(QLineEdit *persen, QLineEdit *nominal, QAbstractButton *byPercent = nullptr,
                   QAbstractButton *byAmount = nullptr, QObject *parent = nullptr);

    void setBase(double base);
    double base() const { return m_base; }
    // The figure typed, the other one derived from it on the current base.
    Discount discount() const;
    bool byPercent() const;
    // Both figures empty, the percentage leading.
    void clear();

    static QString percentText(double persen);
    static QString amountText(double nominal);

signals:
    void changed();

private:
    void choose(bool percent);
    void follow();

    QLineEdit *m_persen;
    QLineEdit *m_nominal;
    QAbstractButton *m_byPercent;
    QAbstractButton *m_byAmount;
    bool m_percentLeads = true;
    double m_base = 0;
};

} // namespace Kandira
