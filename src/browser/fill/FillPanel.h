#pragma once

#include "forms/FormFields.h"
#include "forms/FormFill.h"
#include "settings/Settings.h"

#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The panel beside the preview's pages (objectName "pFill") where the person writes the event, date, place and
// participants onto the chosen template's form fields. It holds the template read into memory and makes its
// filled copies: the preview's, the printer's and the one dragged out go to a folder of its own that is
// removed with the panel; the template file itself is only ever read. The problem texts and the word for a bye
// are properties, so the language files set them.
class TFillPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFillPanel)
    // %d names, %d lines.
    Q_PROPERTY(QString tooManyNamesText MEMBER m_tooManyNamesText)
    Q_PROPERTY(QString noNamesText MEMBER m_noNamesText)
    // %s the field, %d the value's characters, %d the characters the field takes.
    Q_PROPERTY(QString tooLongText MEMBER m_tooLongText)
    // %d lines, %d the most that are seeded.
    Q_PROPERTY(QString tooManyLinesText MEMBER m_tooManyLinesText)
    Q_PROPERTY(QString byeText MEMBER m_byeText)

public:
    // How long typing must pause before the filled pages are drawn again.
    static constexpr int RedrawDelayMs = 300;

    explicit TFillPanel(QWidget* parent = nullptr);
    ~TFillPanel() override;

    // Reads the template at path (again only when its path, size or time changed); its problem, None when it
    // has fields to fill.
    FormFields::TProblem setTemplate(const QString& path);
    QString templatePath() const { return m_path; }
    bool hasTemplate() const { return m_document && m_document->info().problem == FormFields::TProblem::None; }

    Settings::TFillIn values() const;
    void setValues(const Settings::TFillIn& values);
    Seeding::TMode mode() const;
    void setMode(Seeding::TMode mode);

    FormFill::TValues formValues() const;
    FormFill::TPlan plan() const;
    // The problems of the plan in the panel's language, one a line; empty when it fills as asked.
    QString problemText() const;

    // The filled copy written whole to target (never the template itself).
    bool saveFilled(const QString& target, QString* errorText = nullptr) const;
    // A filled copy in the panel's own folder under the template's file name: Flat for the printer, Fillable for
    // a drag; the copy written before under that name is replaced. Empty when it could not be written.
    QString writeCopy(FormFill::TCopy copy, QString* errorText = nullptr);
    // A flat filled copy for the preview, under a name of its own each time (the preview tells documents by
    // their file); the previous one is removed. Empty when it could not be written.
    QString writePreviewCopy(QString* errorText = nullptr);

    QTimer* redrawTimer() const { return m_redrawTimer; }
    // The language files set new texts: the problems shown, and the word for a bye on the pages, follow.
    void languageApplied();

signals:
    // The values changed and typing paused.
    void redrawDue();
    void saveRequested();

protected:
    bool event(QEvent* event) override;

private:
    void valuesEdited();
    void showProblems();
    bool writeFilled(const QString& target, FormFill::TCopy copy, QString* errorText) const;
    QString writeTemporary(const QString& name, FormFill::TCopy copy, QString* errorText);

    QString m_path;
    qint64 m_size = -1;
    qint64 m_modified = 0;
    std::unique_ptr<FormFields::TFormDocument> m_document;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_previewCopy;
    int m_previewSerial = 0;
    bool m_loading = false;

    QLineEdit* m_event = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_place = nullptr;
    QPlainTextEdit* m_participants = nullptr;
    QRadioButton* m_seeded = nullptr;
    QRadioButton* m_listed = nullptr;
    QLabel* m_problems = nullptr;
    QPushButton* m_save = nullptr;
    QTimer* m_redrawTimer = nullptr;

    QString m_tooManyNamesText =
        QStringLiteral("%d names for %d lines: the names after the last line are not written.");
    QString m_noNamesText = QStringLiteral("The list of participants is empty.");
    QString m_tooLongText = QStringLiteral("%s: %d characters, the field takes %d; it stays empty.");
    QString m_tooManyLinesText =
        QStringLiteral("%d lines are more than the %d that can be seeded: the names go in the list's order.");
    QString m_byeText = QStringLiteral("bye");
};
