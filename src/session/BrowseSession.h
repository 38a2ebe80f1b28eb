#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLoader.h"
#include "localisation/LanguageManager.h"
#include "localisation/UIConstants.h"
#include "session/BrowseState.h"

#include <QObject>
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <utility>

// What one person browses: the catalogue of one language, that language's code, files and texts, the filter
// conditions, the focused template and the chosen variant. It knows no window: the window, the detail panel,
// the preview, printing, drag-out and the export read from it, and tests drive it alone.
//
// The catalogue loads on a worker thread into a fresh catalogue; the window's thread gets the progress by
// queued calls, at most one waiting at a time, and the finished catalogue in one hand-over. One phase says what
// may happen now, so no handler has to guard against a load that runs inside it.
class TBrowseSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBrowseSession)

public:
    enum class Phase {
        Starting,  // until the first load has been handed over
        Loading,   // a reload of the language shown
        Switching, // the load of a language just applied
        Ready,     // a catalogue is shown and nothing runs
        Closing,   // the window closed: nothing starts any more
    };
    Q_ENUM(Phase)

    // programDir is the folder the data folders lie in; it ends with '/'.
    explicit TBrowseSession(const QString& programDir, QObject* parent = nullptr);
    ~TBrowseSession() override;

    Phase phase() const { return m_phase; }
    // A load's catalogue was handed over at least once: the first start has ended.
    bool hasStarted() const { return m_started; }
    bool isReady() const { return m_phase == Phase::Ready; }
    // A load runs (and its progress page shows).
    bool isLoading() const { return bool(m_load); }

    const QString& programDir() const { return m_programDir; }

    // The language code names the data folder, the language files, the licence and the favourites section:
    // "EN" until the settings or a switch say otherwise.
    const QString& languageCode() const { return m_languageCode; }
    QString dataDir() const { return m_programDir + m_languageCode + u'/'; }
    // Takes code as it stands, for the settings as read before anything is applied.
    void setLanguageCode(const QString& code);
    // The folder the language of code lives in: code in the folder's own spelling (file names are
    // case-sensitive here), else English, else "CS"; a code that cannot name a folder counts as none, and none
    // asks the desktop's language.
    QString settledLanguage(QString code) const;
    TLanguageManager& languageManager() { return m_languages; }
    const TLanguageManager& languageManager() const { return m_languages; }
    // Loads the language files of folder (a settled code). When they load without error the session takes the
    // language: its code, its texts; otherwise nothing changes and the manager's LastError tells why.
    bool loadLanguage(const QString& folder);
    // Takes folder as the language whatever its files said: the first start has no language to keep.
    void adoptLanguage(const QString& folder);

    // The texts of the language shown; an immutable set, replaced as a whole when the language changes.
    const TUiTexts& texts() const { return *m_texts; }
    std::shared_ptr<const TUiTexts> sharedTexts() const { return m_texts; }

    // The catalogue shown; empty while a load runs (the list is detached for it).
    TCatalogue& catalogue() { return m_catalogue; }
    const TCatalogue& catalogue() const { return m_catalogue; }
    // The last load ended without error: what it did not find is truly absent. Until then the save keeps the
    // stored favourites it cannot check.
    bool loadComplete() const { return m_loadComplete; }
    // What the shower of a catalogue makes of it before it is shown (search texts, sort order), run on the
    // load's worker with the fresh catalogue; its result waits in takePrepared() for the hand-over.
    using TPreparation = std::function<std::any(TCatalogue& catalogue)>;
    // Starts loading the data folder of the language shown, cancelling a load that runs; the favourites are
    // read from iniFile at its end, then prepare runs. phase says why (Loading or Switching); during the first
    // start the phase stays Starting. Call only while nothing shows the catalogue.
    void startLoad(const QString& iniFile, Phase phase, TPreparation prepare = {});
    // What the preparation of the load last handed over made; empty after the first call.
    std::any takePrepared() { return std::exchange(m_prepared, {}); }
    // Ends the session's work: the phase becomes Closing and a running load is cancelled and waited for.
    void close();

    const TFilterConditions& conditions() const { return m_conditions; }
    const QString& searchText() const { return m_searchText; }
    void setFilter(const TFilterConditions& conditions, const QString& searchText);
    const TTemplateItem* focused() const { return m_choice.item; }
    const TTemplateChoice& choice() const { return m_choice; }
    // The variant the detail panel chooses, the focused template with it.
    void setChoice(const TTemplateChoice& choice);

signals:
    void phaseChanged(TBrowseSession::Phase phase);
    void languageChanged(const QString& code);
    // At most one waits in the queue: a slow window skips steps, never falls behind the load.
    void loadProgress(const QString& text, int done, int total);
    // The load's catalogue is in place (also after an error: what was read before it); not after a cancel.
    // ranIn is the phase the load ran in: Starting for the first start's, else the reason it was started for.
    void loadFinished(const TLoadResult& result, TBrowseSession::Phase ranIn);
    void filterChanged();
    void choiceChanged();

private:
    class TLoadJob;
    void setPhase(Phase phase);
    void deliverProgress(const std::shared_ptr<TLoadJob>& job);
    void finishLoad(const std::shared_ptr<TLoadJob>& job);
    void cancelLoad();

    QString m_programDir;
    QString m_languageCode = QStringLiteral("EN");
    TLanguageManager m_languages;
    std::shared_ptr<const TUiTexts> m_texts;
    TCatalogue m_catalogue;
    bool m_loadComplete = false;
    std::any m_prepared;
    Phase m_phase = Phase::Starting;
    bool m_started = false;
    std::shared_ptr<TLoadJob> m_load;
    // Loads cancelled but not ended yet; their threads are waited for at the close.
    std::vector<std::shared_ptr<TLoadJob>> m_abandoned;
    TFilterConditions m_conditions;
    QString m_searchText;
    TTemplateChoice m_choice;
};
