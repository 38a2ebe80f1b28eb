/*
 * A form panel that reads a template's fillable fields, takes the event, date, place, participants
 * and seeding order from its controls, and writes filled copies. setTemplate keeps one read
 * document and reads again only when the path, size or modification time changes. Every edit goes
 * through valuesEdited, which refreshes the problem label and restarts a single-shot timer whose
 * timeout emits redrawDue. plan() joins the document's field info with formValues() and is worked
 * out afresh on each call; all writing goes through writeFilled, and the temporary copies share
 * one lazily made QTemporaryDir.
 */
#include "browser/fill/FillPanel.h"

#include "support/TextFormat.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Captions are plain text, and the buddy lets the caption's mnemonic move focus to its control.
QLabel* captionFor(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

template <class T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TFillPanel::TFillPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pFill"));
    setMinimumWidth(240);
    setMaximumWidth(340);

    // Each edit restarts the timer, so a burst of typing within RedrawDelayMs ends in one
    // redrawDue.
    m_redrawTimer = new QTimer(this);
    m_redrawTimer->setSingleShot(true);
    m_redrawTimer->setInterval(RedrawDelayMs);
    connect(m_redrawTimer, &QTimer::timeout, this, &TFillPanel::redrawDue);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    m_event = named(new QLineEdit(this), "edFillEvent");
    m_date = named(new QLineEdit(this), "edFillDate");
    m_place = named(new QLineEdit(this), "edFillPlace");
    form->addRow(captionFor(this, "lbFillEvent", QStringLiteral("Event"), m_event), m_event);
    form->addRow(captionFor(this, "lbFillDate", QStringLiteral("Date"), m_date), m_date);
    form->addRow(captionFor(this, "lbFillPlace", QStringLiteral("Place"), m_place), m_place);
    layout->addLayout(form);

    m_participants = named(new QPlainTextEdit(this), "mmFillParticipants");
    // Tab leaves the box instead of inserting a tab, and lines never wrap, so each line is one
    // participant.
    m_participants->setTabChangesFocus(true);
    m_participants->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(
        captionFor(this, "lbFillParticipants", QStringLiteral("Participants, one a line"), m_participants));
    layout->addWidget(m_participants, 1);

    m_seeded = named(new QRadioButton(QStringLiteral("Seeded"), this), "rbFillSeeded");
    m_listed = named(new QRadioButton(QStringLiteral("As listed"), this), "rbFillListed");
    // The group keeps the two buttons exclusive; Seeded starts checked.
    auto* group = new QButtonGroup(this);
    group->addButton(m_seeded);
    group->addButton(m_listed);
    m_seeded->setChecked(true);
    layout->addWidget(m_seeded);
    layout->addWidget(m_listed);

    m_problems = named(new QLabel(this), "lbFillProblems");
    // Field names come from the file: never markup.
    m_problems->setTextFormat(Qt::PlainText);
    m_problems->setWordWrap(true);
    m_problems->setStyleSheet(QStringLiteral("QLabel { color: #a61b1b; }"));
    m_problems->hide();
    layout->addWidget(m_problems);

    m_save = named(new QPushButton(QStringLiteral("Save as ..."), this), "btnFillSave");
    layout->addWidget(m_save);
    connect(m_save, &QPushButton::clicked, this, &TFillPanel::saveRequested);

    for (QLineEdit* edit : {m_event, m_date, m_place})
        connect(edit, &QLineEdit::textChanged, this, &TFillPanel::valuesEdited);
    connect(m_participants, &QPlainTextEdit::textChanged, this, &TFillPanel::valuesEdited);
    // Switching the order toggles both buttons, so only one is connected to get one valuesEdited
    // per switch.
    connect(m_seeded, &QRadioButton::toggled, this, &TFillPanel::valuesEdited);
}

TFillPanel::~TFillPanel() = default;

FormFields::TProblem TFillPanel::setTemplate(const QString& path)
{
    const QFileInfo file(path);
    const qint64 modified = file.lastModified().toMSecsSinceEpoch();
    // The first call always reads, because m_document is still null then.
    if (!m_document || path != m_path || file.size() != m_size || modified != m_modified) {
        m_path = path;
        m_size = file.size();
        m_modified = modified;
        // The document is kept even when it reports a problem; hasTemplate checks that problem
        // before anything is filled.
        m_document = std::make_unique<FormFields::TFormDocument>(FormFields::TFormDocument::FromFile(path));
        // Problems are refreshed here only when the file was read again.
        showProblems();
    }
    return m_document->info().problem;
}

Settings::TFillIn TFillPanel::values() const
{
    Settings::TFillIn values;
    values.event = m_event->text();
    values.date = m_date->text();
    values.place = m_place->text();
    values.participants = m_participants->toPlainText();
    values.seeded = mode() == Seeding::TMode::Seeded;
    return values;
}

void TFillPanel::setValues(const Settings::TFillIn& values)
{
    // One redraw for the whole set, not one a box.
    m_loading = true;
    m_event->setText(values.event);
    m_date->setText(values.date);
    m_place->setText(values.place);
    m_participants->setPlainText(values.participants);
    setMode(values.seeded ? Seeding::TMode::Seeded : Seeding::TMode::AsListed);
    m_loading = false;
    valuesEdited();
}

Seeding::TMode TFillPanel::mode() const
{
    // Anything not checked As listed counts as Seeded.
    return m_listed->isChecked() ? Seeding::TMode::AsListed : Seeding::TMode::Seeded;
}

void TFillPanel::setMode(Seeding::TMode mode)
{
    (mode == Seeding::TMode::AsListed ? m_listed : m_seeded)->setChecked(true);
}

FormFill::TValues TFillPanel::formValues() const
{
    FormFill::TValues values;
    values.event = m_event->text();
    values.date = m_date->text();
    values.place = m_place->text();
    values.participants = Seeding::ParseParticipants(m_participants->toPlainText());
    values.mode = mode();
    // The bye word comes from the byeText property, so the language files set it.
    values.byeWord = m_byeText;
    return values;
}

FormFill::TPlan TFillPanel::plan() const
{
    // Without a usable template the plan is empty, with no values and no issues.
    if (!hasTemplate())
        return {};
    return FormFill::Plan(m_document->info(), formValues());
}

QString TFillPanel::problemText() const
{
    QStringList lines;
    const auto number = [](int value) { return QString::number(value); };
    // plan() is worked out again on each call from the current control contents.
    for (const FormFill::TIssue& issue : plan().issues) {
        switch (issue.kind) {
        case FormFill::TIssue::Kind::TooManyNames:
            // The numbers go into the text in the order listed: with count 40 and limit 32 the
            // default text reads "40 names for 32 lines: ...".
            lines << TextFormat::FillPlaceholders(m_tooManyNamesText, {number(issue.count), number(issue.limit)});
            break;
        case FormFill::TIssue::Kind::NoNames:
            lines << m_noNamesText;
            break;
        case FormFill::TIssue::Kind::TooLong:
            lines << TextFormat::FillPlaceholders(m_tooLongText,
                                                  {issue.field, number(issue.count), number(issue.limit)});
            break;
        case FormFill::TIssue::Kind::TooManyLines:
            lines << TextFormat::FillPlaceholders(m_tooManyLinesText, {number(issue.count), number(issue.limit)});
            break;
        }
    }
    // One issue a line; an empty string means the plan fills as asked.
    return lines.join(u'\n');
}

void TFillPanel::valuesEdited()
{
    if (m_loading)
        return;
    showProblems();
    // start restarts a running timer, so the pause is counted from the last edit.
    m_redrawTimer->start();
}

bool TFillPanel::event(QEvent* event)
{
    // The preview closes on Space and pages with the arrow keys, Home and End. Inside the panel those keys
    // belong to the focused control: Space presses Save as or picks the order, the arrows move between the
    // orders, Return presses the button. Escape still closes the preview; keys with Ctrl stay the window's.
    if (event->type() == QEvent::ShortcutOverride) {
        // The cast holds because ShortcutOverride is delivered as a key event.
        const auto* key = static_cast<QKeyEvent*>(event);
        static constexpr int OwnKeys[] = {Qt::Key_Space,    Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,
                                          Qt::Key_Down,     Qt::Key_Home,   Qt::Key_End,   Qt::Key_PageUp,
                                          Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Enter};
        // Shift and keypad flags are ignored, so Shift+Space or the keypad arrows still count as
        // plain; Ctrl or Alt leave the key to the window's shortcuts.
        const bool plain = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
        if (plain && std::find(std::begin(OwnKeys), std::end(OwnKeys), key->key()) != std::end(OwnKeys)) {
            // Accepting the override makes Qt deliver the key to the focused control as a key
            // press instead of firing the shortcut.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TFillPanel::languageApplied()
{
    // Texts may have changed, so the shown problems are redone and the pages redrawn after the
    // usual pause.
    showProblems();
    m_redrawTimer->start();
}

void TFillPanel::showProblems()
{
    const QString text = problemText();
    m_problems->setText(text);
    // The label is shown only while there is something to say.
    m_problems->setVisible(!text.isEmpty());
}

bool TFillPanel::saveFilled(const QString& target, QString* errorText) const
{
    return writeFilled(target, FormFill::TCopy::Fillable, errorText);
}

bool TFillPanel::writeFilled(const QString& target, FormFill::TCopy copy, QString* errorText) const
{
    if (!hasTemplate())
        return false;
    // The template is never its own filled copy.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(m_path).absoluteFilePath()) {
        if (errorText)
            *errorText = QStringLiteral("The template itself cannot be overwritten.");
        return false;
    }
    // The values written are those of the plan, not the raw control contents.
    return FormFill::WriteFilledPdf(*m_document, plan().values, target, errorText, copy);
}

QString TFillPanel::writeTemporary(const QString& name, FormFill::TCopy copy, QString* errorText)
{
    if (!hasTemplate())
        return {};
    // The folder is made on first need, and again if the earlier one is no longer valid; it is
    // removed with the panel.
    if (!m_folder || !m_folder->isValid())
        m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/brackora-fill-XXXXXX"));
    if (!m_folder->isValid()) {
        if (errorText)
            *errorText = m_folder->errorString();
        return {};
    }
    // Writing the same name again replaces the file written before.
    const QString path = m_folder->filePath(name);
    return writeFilled(path, copy, errorText) ? path : QString();
}

QString TFillPanel::writeCopy(FormFill::TCopy copy, QString* errorText)
{
    // Named after the template file, so each call overwrites the previous copy of that kind.
    return writeTemporary(QFileInfo(m_path).fileName(), copy, errorText);
}

QString TFillPanel::writePreviewCopy(QString* errorText)
{
    // The serial grows on every call, even when the write then fails, so names never repeat.
    const QString path =
        writeTemporary(QStringLiteral("preview-%1.pdf").arg(++m_previewSerial), FormFill::TCopy::Flat, errorText);
    if (path.isEmpty())
        return {};
    // The preview may still hold the previous copy open; on this system the name goes, the data stay.
    if (!m_previewCopy.isEmpty())
        QFile::remove(m_previewCopy);
    m_previewCopy = path;
    return path;
}
