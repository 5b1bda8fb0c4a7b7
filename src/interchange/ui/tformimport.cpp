/*
 * Dialog that previews an entry file and imports it. loadFile asks previewImport for an ImportPlan
 * inside runCommand and showPlan turns that plan into the summary and the preview table;
 * "Импортировать" is enabled only while a plan exists. runImport calls applyImport with a progress
 * callback that, on large files, updates the bar and pumps events, so a click on "Отмена" reaches
 * reject, sets m_cancelRequested and makes the callback return false. After a failed or cancelled
 * import the file is read afresh.
 */
#include "tformimport.h"

#include "app/command.h"
#include "app/currentcontext.h"
#include "app/prompter.h"
#include "data/dm.h"
#include "interchange/importcommand.h"
#include "widgets/dialogframe.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// One heading per cell that showPlan builds for a row; the last column holds the plan's
// description of that row.
const QStringList kColumns{u"Строка"_s,      u"Фамилия"_s, u"Имя"_s,       u"Дата рождения"_s,
                           u"Организация"_s, u"Рейтинг"_s, u"Что будет"_s};

} // namespace

TFormImport::TFormImport(TDM &dm, CurrentContext &context, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_context(context), m_prompter(prompter)
{
    setUpModalWindow(this, u"FormImport"_s, u"Импорт участников"_s);
    auto *layout = new QVBoxLayout(this);
    addHeading(layout, this, u"ИМПОРТ УЧАСТНИКОВ В СПРАВОЧНИКИ И ТЕКУЩИЙ ВИД"_s);
    lbl_Aspect = new QLabel(this);
    lbl_Aspect->setObjectName(u"lbl_Aspect"_s);
    lbl_Aspect->setAlignment(Qt::AlignHCenter);
    layout->addWidget(lbl_Aspect);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(u"Файл:"_s, this));
    edt_File = new QLineEdit(this);
    edt_File->setObjectName(u"edt_File"_s);
    edt_File->setReadOnly(true);
    edt_File->setToolTip(u"XLSX, ODS, CSV или TXT (UTF-8, Windows-1251, KOI8-R) или список FFF"_s);
    fileRow->addWidget(edt_File, 1);
    btn_Choose = dialogButton(u"btn_Choose"_s, u"Выбрать файл…"_s, this);
    fileRow->addWidget(btn_Choose);
    fileRow->addWidget(new QLabel(u"Лист:"_s, this));
    sp_Sheet = new QSpinBox(this);
    sp_Sheet->setObjectName(u"sp_Sheet"_s);
    // The value is passed to previewImport as the sheet number; a change reloads the chosen file.
    sp_Sheet->setRange(1, 99);
    sp_Sheet->setToolTip(u"Номер листа книги XLSX или ODS"_s);
    fileRow->addWidget(sp_Sheet);
    layout->addLayout(fileRow);

    lbl_Summary = new QLabel(this);
    lbl_Summary->setObjectName(u"lbl_Summary"_s);
    lbl_Summary->setWordWrap(true);
    layout->addWidget(lbl_Summary);

    tbl_Preview = new QTableWidget(0, int(kColumns.size()), this);
    tbl_Preview->setObjectName(u"tbl_Preview"_s);
    tbl_Preview->setHorizontalHeaderLabels(kColumns);
    tbl_Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbl_Preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    tbl_Preview->verticalHeader()->hide();
    tbl_Preview->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(tbl_Preview, 1);

    cb_SkipBad = new QCheckBox(u"Пропустить строки с ошибками"_s, this);
    cb_SkipBad->setObjectName(u"cb_SkipBad"_s);
    layout->addWidget(cb_SkipBad);
    pb_Progress = new QProgressBar(this);
    pb_Progress->setObjectName(u"pb_Progress"_s);
    pb_Progress->hide();
    layout->addWidget(pb_Progress);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btn_Import = dialogButton(u"btn_Import"_s, u"Импортировать"_s, this);
    // Stays disabled until showPlan has a plan to enable it for.
    btn_Import->setEnabled(false);
    btn_Cancel = dialogButton(u"btn_Cancel"_s, u"Отмена"_s, this);
    buttons->addWidget(btn_Import);
    buttons->addWidget(btn_Cancel);
    layout->addLayout(buttons);

    connect(btn_Choose, &QPushButton::clicked, this, &TFormImport::chooseFile);
    connect(sp_Sheet, &QSpinBox::valueChanged, this, [this] {
        // Before any file is chosen, a change of sheet does nothing.
        if (!m_path.isEmpty()) loadFile(m_path);
    });
    connect(btn_Import, &QPushButton::clicked, this, &TFormImport::runImport);
    connect(btn_Cancel, &QPushButton::clicked, this, &TFormImport::reject);
    resize(820, 520);
}

void TFormImport::showEvent(QShowEvent *event)
{
    // The filter is set before the aspect's name is read; the name is shown only when the context
    // has an aspect and the table is not empty.
    m_dm.tbl_ASPECT->setFiltered(true);
    lbl_Aspect->setText(m_context.hasAspect() && !m_dm.tbl_ASPECT->isEmpty()
                            ? u"Вид: "_s + m_dm.tbl_ASPECT->text(u"NAME"_s)
                            : u"Вид не выбран"_s);
    QDialog::showEvent(event);
}

void TFormImport::reject()
{
    // While the rows are written "Отмена" stops the import, which then writes nothing.
    if (m_importing) {
        m_cancelRequested = true;
        return;
    }
    QDialog::reject();
}

void TFormImport::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, u"Файл участников"_s, QString(),
        u"Списки участников (*.xlsx *.ods *.csv *.txt *.fff);;Все файлы (*)"_s);
    if (!path.isEmpty()) loadFile(path);
}

void TFormImport::loadFile(const QString &path)
{
    m_path = path;
    edt_File->setText(path);
    // Cleared first, so a preview that does not return leaves no earlier plan behind, and showPlan
    // then empties the table and disables the import.
    m_plan.reset();
    runCommand(m_prompter, [&] {
        m_plan = previewImport(m_dm, m_context, path, sp_Sheet->value());
        return true;
    });
    showPlan();
}

void TFormImport::showPlan()
{
    // The table is rebuilt from nothing on each call.
    tbl_Preview->setRowCount(0);
    btn_Import->setEnabled(m_plan.has_value());
    if (!m_plan) {
        lbl_Summary->clear();
        return;
    }
    const ImportPlan &plan = *m_plan;
    QString summary = u"%1; строк: %2, с ошибками: %3."_s.arg(plan.format)
                          .arg(plan.rows.size())
                          .arg(plan.errorCount());
    if (!plan.ignoredColumns.isEmpty())
        summary += u" Не используются столбцы: "_s + plan.ignoredColumns.join(u", "_s) + u'.';
    lbl_Summary->setText(summary);
    tbl_Preview->setRowCount(int(plan.rows.size()));
    for (int i = 0; i < plan.rows.size(); ++i) {
        const FileFencer &f = plan.rows[i].fencer;
        // An invalid birthday or a ranking of 0 leaves its cell empty.
        const QStringList cells{QString::number(f.line),
                                f.surname,
                                f.name,
                                f.birthday.isValid() ? f.birthday.toString(u"dd.MM.yyyy"_s) : QString(),
                                f.organization,
                                f.ranking > 0 ? QString::number(f.ranking) : QString(),
                                plan.describe(i)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Every cell of a row the plan marks as an error is drawn dark red.
            if (plan.rows[i].isError()) item->setForeground(Qt::darkRed);
            if (c == cells.size() - 1) item->setToolTip(cells[c]);
            tbl_Preview->setItem(i, c, item);
        }
    }
    // The description takes what the other columns leave; its tool tip shows it whole.
    for (int c = 0; c + 1 < tbl_Preview->columnCount(); ++c)
        tbl_Preview->resizeColumnToContents(c);
}

void TFormImport::runImport()
{
    if (!m_plan) return;
    // Strictly more than kProgressRows: 301 rows show the bar, 300 do not.
    const bool showProgress = m_plan->rows.size() > kProgressRows;
    m_importing = true;
    m_cancelRequested = false;
    btn_Import->setEnabled(false);
    pb_Progress->setVisible(showProgress);
    const auto progress = [&](int done, int total) {
        // The bar is moved every 50 rows and on the last one, and only then are events, a click on
        // "Отмена" among them, handled.
        if (showProgress && (done % 50 == 0 || done == total)) {
            pb_Progress->setRange(0, total);
            pb_Progress->setValue(done);
            QCoreApplication::processEvents();
        }
        // False asks applyImport to stop.
        return !m_cancelRequested;
    };
    bool imported = false;
    runCommand(m_prompter, [&] {
        imported = applyImport(m_dm, m_prompter, *m_plan, cb_SkipBad->isChecked(), nullptr,
                               progress);
        return imported;
    });
    // Reset whatever runCommand's outcome, so a later "Отмена" closes the dialog again.
    m_importing = false;
    pb_Progress->hide();
    if (imported) {
        accept();
        return;
    }
    if (m_cancelRequested) m_prompter.info(u"Импорт отменён: ничего не записано."_s);
    // Reached on failure and on cancel alike.
    loadFile(m_path); // the register may have changed under the plan: shown afresh
}

} // namespace vintrel
