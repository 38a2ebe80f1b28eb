#pragma once

#include "localisation/LanguageFile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocale;

// Loads the language files of one language code into three tables (component properties, named constants,
// message pairs), applies the property table to a tree of objects on request and answers look-ups of the
// constants. Problems never reach the caller as exceptions: each failed file or translation entry adds a
// line to LastError, and the Boolean results and OnLanguageChanged tell success from failure.
//
// Properties and Constants are sorted by their upper-cased keys outside a load, so a look-up is a binary
// search and the keys of one section form one run. A key occurs once: when the base files define a key
// more than once, the last definition in loading order counts.
class TLanguageManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLanguageManager)
    Q_PROPERTY(bool AllowSpecialProps READ AllowSpecialProps WRITE SetAllowSpecialProps)
    Q_PROPERTY(bool RecursiveFolder READ RecursiveFolder WRITE SetRecursiveFolder)
    Q_PROPERTY(QString Folder READ Folder WRITE SetFolder)
    Q_PROPERTY(QString LanguageCode READ LanguageCode WRITE SetLanguageCode)
    Q_PROPERTY(QString LanguageName READ LanguageName)
    Q_PROPERTY(QString LastError READ LastError)

public:
    using TLanguageChangedEvent = std::function<void(TLanguageManager* sender)>;
    using TTable = QList<LanguageFile::TEntry>;

    // programDir is where the executable lies (empty: QCoreApplication::applicationDirPath()); Folder starts
    // as its Langs subfolder, and both are searched when Folder holds nothing.
    explicit TLanguageManager(const QString& programDir = {}, QObject* parent = nullptr);
    ~TLanguageManager() override;

    // Lets "component.ShortCut" entries give a key combination ("Ctrl+F") instead of a shortcut number.
    bool AllowSpecialProps() const { return m_allowSpecialProps; }
    void SetAllowSpecialProps(bool allow) { m_allowSpecialProps = allow; }
    // Called after a language was loaded without any error.
    const TLanguageChangedEvent& OnLanguageChanged() const { return m_onLanguageChanged; }
    void SetOnLanguageChanged(TLanguageChangedEvent handler) { m_onLanguageChanged = std::move(handler); }
    bool RecursiveFolder() const { return m_recursiveFolder; }
    void SetRecursiveFolder(bool recursive) { m_recursiveFolder = recursive; }
    // Base-name masks of the files to load; empty loads every file of the language.
    QStringList& FileNames() { return m_fileNames; }
    const QStringList& FileNames() const { return m_fileNames; }
    const QString& Folder() const { return m_folder; }
    void SetFolder(const QString& folder) { m_folder = folder; }

    const QString& LanguageCode() const { return m_languageCode; }
    // Loads the language of code (an empty code changes nothing but clears LastError; the same code again
    // reloads it). When no file of the code exists, LanguageCode becomes empty and LastError
    // "Language not found".
    void SetLanguageCode(const QString& code);
    const QString& LanguageName() const { return m_languageName; }

    const TTable& Properties() const { return m_properties; }
    const TTable& Constants() const { return m_constants; }
    const QStringList& MessageOriginals() const { return m_messageOriginals; }
    const QStringList& MessageTranslations() const { return m_messageTranslations; }
    const QString& LastError() const { return m_lastError; }
    // The last SetLanguageCode found no file of its code (LastError is then "Language not found", in English:
    // the manager holds no language to say it in).
    bool LanguageMissing() const { return m_languageMissing; }

    void ClearLists(bool constants, bool properties, bool messages);

    // Applies the entries of section (empty: root's class name) to root and the objects it owns; with
    // onlyTarget, only the entries that reach that object. An entry naming a missing component is skipped;
    // every other failing entry adds its lines to LastError and changes nothing: a property no language file
    // may set (PropertyAdapter), an item list that is too long, and a shortcut whose key is another object's
    // below root or one the window answers itself (Space, Escape, Return, Tab, arrows, ...) fail too.
    // Entries are applied in key order, so a shortcut is checked against the keys set before it. True when
    // LastError stayed empty.
    bool Translate(QObject* root, const QString& section = {}, QObject* onlyTarget = nullptr);

    // The constant name (any case), else the property of that full key, else defaultText with its
    // escapes expanded.
    QString GetConstant(const QString& name, const QString& defaultText) const;

    // Reads one file and merges it: a base file adds its entries, an update file (".lngu") replaces the
    // entries it shares with the tables. languageName is filled when it is still empty. False with the
    // reason in error when the file cannot be read; the tables then stay as they were.
    bool LoadLanguageFile(const QString& path, QString& languageName, QString& error);

    // The language code of the user's interface language, empty when there is none for it.
    static QString GetSystemLanguageCode();
    static QString GetSystemLanguageCode(const QLocale& locale);
    // The Windows language identifier (primary language | sublanguage << 10) of a locale, 0 when unknown.
    static quint16 LocaleToLangId(const QLocale& locale);
    // The language code of a Windows language identifier; empty when the identifier has none. Only the
    // listed regional identifiers count: 1033 (English, United States) has no code, 3081 (Australia) is "en".
    static QString LangIdToCode(quint16 langId);
    static void ExpandEscapes(QString& text);

private:
    void mergeTable(TTable& table, QList<LanguageFile::TEntry>& entries);
    void mergeMessages(const QList<LanguageFile::TEntry>& messages, bool update);
    void sortTables();
    LanguageFile::TFoundFiles findFiles(const QString& code) const;

    bool m_allowSpecialProps = false;
    TLanguageChangedEvent m_onLanguageChanged;
    bool m_recursiveFolder = false;
    QStringList m_fileNames;
    QString m_programDir;
    QString m_folder;
    QString m_languageCode;
    QString m_languageName;
    TTable m_properties;
    TTable m_constants;
    QStringList m_messageOriginals;
    QStringList m_messageTranslations;
    bool m_languageMissing = false;
    QString m_lastError;
    bool m_sorted = true; // false while base files are appended during a load
};
