#pragma once

#include "interchange/importplan.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace vintrel {

class CurrentContext;
class Prompter;
class TDM;

// «Импорт участников…»: a file of entries is chosen, its preview shows every row and what it
// will do, and "Импортировать" writes them all in one command. A file of many rows shows a
// progress bar, and "Отмена" stops the import before anything lands.
class TFormImport : public QDialog {
    Q_OBJECT
public:
    TFormImport(TDM &dm, CurrentContext &context, Prompter &prompter, QWidget *parent = nullptr);

    // Reads `path` (sheet of the spin box) into the preview; a refusal is shown and the
    // preview emptied.
    void loadFile(const QString &path);

    // Files of more rows than this show the progress bar while they are written.
    static constexpr int kProgressRows = 300;

    // "Отмена" and the window's close: while the rows are written, a cancel of the import.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chooseFile();
    void showPlan();
    void runImport();

    TDM &m_dm;
    CurrentContext &m_context;
    Prompter &m_prompter;
    std::optional<ImportPlan> m_plan;
    QString m_path;
    bool m_importing = false;
    bool m_cancelRequested = false;

    QLabel *lbl_Aspect, *lbl_Summary;
    QLineEdit *edt_File;
    QSpinBox *sp_Sheet;
    QTableWidget *tbl_Preview;
    QCheckBox *cb_SkipBad;
    QProgressBar *pb_Progress;
    QPushButton *btn_Choose, *btn_Import, *btn_Cancel;
};

} // namespace vintrel
