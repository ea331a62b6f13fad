#include "hostkit/tagpicker.h"

#include "forms/answerer.h"
#include "forms/platform.h"
#include "host/recordset.h"
#include "hostkit/application.h"
#include "hostkit/diagnostics.h"
#include "hostkit/openprojects.h"
#include "hostkit/translator.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace hostkit {

static QString hostText(const QString &text)
{
    return sharedTranslator()->tr(text);
}

bool matchesTagFilter(const QString &tagType, const QString &filter)
{
    bool anyPattern = false;
    for (const QString &raw : filter.split(u',')) {
        const QString pattern = raw.trimmed();
        if (pattern.isEmpty()) continue;
        anyPattern = true;
        // Only "*" is special; everything else in a pattern is literal.
        QStringList pieces = pattern.split(u'*');
        for (QString &piece : pieces) piece = QRegularExpression::escape(piece);
        const QString re = pieces.join(QStringLiteral(".*"));
        const QRegularExpression rx(QRegularExpression::anchoredPattern(re), QRegularExpression::CaseInsensitiveOption);
        if (rx.match(tagType.trimmed()).hasMatch()) return true;
    }
    return !anyPattern;
}

bool readTagRegister(host::ProjectDB &db, QList<TagRow> *rows, QString *error)
{
    try {
        automation::Variant result;
        if (!db.ExecuteSQL(QStringLiteral("select KEYTAG, TAG_NO, TAG_TYPE, DESCRIPTION from tag_reg order by TAG_NO"),
                           result) ||
            !result.isObject() || result.isNothing()) {
            *error = QStringLiteral("the query of tag_reg failed");
            return false;
        }
        auto rs = result.as<host::Recordset>();
        while (!rs->eof()) {
            TagRow row{rs->value(QStringLiteral("KEYTAG")).toTextOr().trimmed(),
                       rs->value(QStringLiteral("TAG_NO")).toTextOr().trimmed(),
                       rs->value(QStringLiteral("TAG_TYPE")).toTextOr().trimmed(),
                       rs->value(QStringLiteral("DESCRIPTION")).toTextOr().trimmed()};
            if (!row.tagNo.isEmpty()) rows->append(row);
            rs->MoveNext();
        }
        rs->Close();
        return true;
    } catch (const automation::AutomationError &e) {
        *error = e.description();
        return false;
    }
}

TagPickerDialog::TagPickerDialog(QList<TagRow> rows, QWidget *parent) : QDialog(parent), rows_(std::move(rows))
{
    setObjectName(QStringLiteral("TagPicker"));
    setWindowTitle(hostText(QStringLiteral("Pick Tag")));
    setFont(dialogFont());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(420, 320);

    auto *layout = new QVBoxLayout(this);
    auto *searchLabel = new QLabel(QStringLiteral("&") + hostText(QStringLiteral("Search:")), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Search"));
    searchLabel->setBuddy(search_);
    layout->addWidget(searchLabel);
    layout->addWidget(search_);

    table_ = new QTableWidget(0, 3, this);
    table_->setObjectName(QStringLiteral("Tags"));
    table_->setHorizontalHeaderLabels({hostText(QStringLiteral("Tag No.")), hostText(QStringLiteral("Type")),
                                       hostText(QStringLiteral("Description"))});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(hostText(QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(hostText(QStringLiteral("Cancel")));
    connect(buttons, &QDialogButtonBox::accepted, this, &TagPickerDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TagPickerDialog::reject);
    layout->addWidget(buttons);

    connect(search_, &QLineEdit::textChanged, this, &TagPickerDialog::refill);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        selectRow(row);
        accept();
    });
    refill();
    search_->setFocus();
}

void TagPickerDialog::setSearchText(const QString &text)
{
    search_->setText(text);
}

void TagPickerDialog::refill()
{
    const QString needle = search_->text().trimmed();
    shown_.clear();
    for (int i = 0; i < rows_.size(); ++i) {
        const TagRow &r = rows_.at(i);
        if (needle.isEmpty() || r.tagNo.contains(needle, Qt::CaseInsensitive) ||
            r.description.contains(needle, Qt::CaseInsensitive))
            shown_.append(i);
    }
    table_->setRowCount(static_cast<int>(shown_.size()));
    for (int row = 0; row < shown_.size(); ++row) {
        const TagRow &r = rows_.at(shown_.at(row));
        table_->setItem(row, 0, new QTableWidgetItem(r.tagNo));
        table_->setItem(row, 1, new QTableWidgetItem(r.tagType));
        table_->setItem(row, 2, new QTableWidgetItem(r.description));
    }
    if (!shown_.isEmpty()) selectRow(0);
}

QList<TagRow> TagPickerDialog::visibleRows() const
{
    QList<TagRow> result;
    for (int i : shown_) result.append(rows_.at(i));
    return result;
}

void TagPickerDialog::selectRow(int visibleRow)
{
    if (visibleRow >= 0 && visibleRow < shown_.size()) table_->selectRow(visibleRow);
}

const TagRow *TagPickerDialog::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty()) return nullptr;
    const int row = ranges.first().topRow();
    if (row < 0 || row >= shown_.size()) return nullptr;
    return &rows_.at(shown_.at(row));
}

void TagPickerDialog::accept()
{
    // OK with nothing to pick does nothing; Cancel and Esc still leave.
    if (selectedRow()) QDialog::accept();
}

QJsonObject TagPickerDialog::run()
{
    if (exec() == QDialog::Accepted) {
        if (const TagRow *r = selectedRow())
            return QJsonObject{{QStringLiteral("tagno"), r->tagNo}, {QStringLiteral("keytag"), r->keytag}};
    }
    return QJsonObject{{QStringLiteral("cancel"), true}};
}

bool TagPicker::GetTag(const QString &projectId, const QString &, QString &tagNo, QString &keyTag,
                       const QString &code, int16_t mode, QString &filter)
{
    host::ProjectDB *db = findOpenProject(projectId);
    if (!db) {
        forms::MsgBox(hostText(QStringLiteral("Project [%1] is not open.")).arg(projectId), forms::vbExclamation);
        return false;
    }
    QList<TagRow> all;
    QString error;
    if (!readTagRegister(*db, &all, &error)) {
        diagnostics().add(QStringLiteral("The tag register of project %1 cannot be read: %2").arg(projectId, error));
        forms::MsgBox(hostText(QStringLiteral("The tag register of project [%1] cannot be read.")).arg(projectId),
                      forms::vbExclamation);
        return false;
    }
    QList<TagRow> offered;
    for (const TagRow &r : all)
        if (matchesTagFilter(r.tagType, filter)) offered.append(r);

    QJsonArray tags;
    for (const TagRow &r : offered) tags.append(r.tagNo);
    const QJsonObject request{{QStringLiteral("projectId"), projectId}, {QStringLiteral("filter"), filter},
                              {QStringLiteral("code"), code},           {QStringLiteral("mode"), mode},
                              {QStringLiteral("tags"), tags}};
    const QJsonObject answer = forms::answerer().prompt(QStringLiteral("tag-picker"), request, [&] {
        TagPickerDialog dialog(offered, QApplication::activeModalWidget());
        return dialog.run();
    });
    if (answer.value(QStringLiteral("cancel")).toBool()) return false;

    const QString wantedTag = answer.value(QStringLiteral("tagno")).toString().trimmed();
    const QString wantedKey = answer.value(QStringLiteral("keytag")).toString().trimmed();
    const TagRow *picked = nullptr;
    // The keytag tells apart equal numbers of different types; a tag number alone picks the first exact
    // match, then one that differs only in case.
    for (const TagRow &r : offered)
        if (!wantedKey.isEmpty() && r.keytag == wantedKey) picked = &r;
    for (const TagRow &r : offered)
        if (!picked && wantedKey.isEmpty() && r.tagNo == wantedTag) picked = &r;
    for (const TagRow &r : offered)
        if (!picked && wantedKey.isEmpty() && r.tagNo.compare(wantedTag, Qt::CaseInsensitive) == 0) picked = &r;
    if (!picked) {
        diagnostics().add(QStringLiteral("The tag picker was answered with [%1], which is not among the %2 tags "
                                         "offered for the filter [%3]; the pick counts as cancelled.")
                              .arg(wantedKey.isEmpty() ? wantedTag : wantedKey)
                              .arg(offered.size())
                              .arg(filter));
        return false;
    }
    tagNo = picked->tagNo;
    keyTag = picked->keytag;
    return true;
}

host::TagServicePtr newTagPicker()
{
    return std::make_shared<TagPicker>();
}

} // namespace hostkit
