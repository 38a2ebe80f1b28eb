#include "session/BrowseSession.h"

#include "localisation/LangCode.h"
#include "localisation/Languages.h"
#include "settings/Favourites.h"
#include "support/FileUtils.h"
#include "support/IniFile.h"
#include "support/VersionInfo.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <thread>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// How far the load's threads stand back for the window's thread, in steps of niceness.
constexpr int LoadNiceness = 5;

} // namespace

// One load on its own thread. The session and the worker share only this: the worker fills the catalogue and
// the result, and writes the latest progress under the mutex; the session reads them after the hand-over.
class TBrowseSession::TLoadJob
{
public:
    std::atomic_bool cancelled{false};
    QMutex mutex;
    QString progressText;
    int progressDone = 0;
    int progressTotal = 0;
    bool progressQueued = false;

    std::unique_ptr<TCatalogue> retired; // the catalogue shown before, freed on the worker
    std::unique_ptr<TCatalogue> catalogue = std::make_unique<TCatalogue>();
    TLoadResult result;
    std::any prepared;
    bool favouritesRead = false;
    Phase ranIn = Phase::Starting;
    std::thread thread;
};

TBrowseSession::TBrowseSession(const QString& programDir, QObject* parent)
    : QObject(parent), m_programDir(programDir.endsWith(u'/') ? programDir : programDir + u'/'),
      m_texts(std::make_shared<const TUiTexts>())
{}

TBrowseSession::~TBrowseSession()
{
    close();
}

void TBrowseSession::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged(phase);
}

void TBrowseSession::setLanguageCode(const QString& code)
{
    m_languageCode = code;
}

namespace {

// The folder of folders that holds the language of code, matched without regard to letter case (the
// system table gives "cs" for the folder CS); empty when there is none or code cannot name a language.
QString languageFolder(const QStringList& folders, const QString& code)
{
    return IsPlainLanguageCode(code) ? FileUtils::MatchCaseBlind(folders, code) : QString();
}

} // namespace

QString TBrowseSession::settledLanguage(QString code) const
{
    const QStringList folders = LanguageFolders(m_programDir);
    if (!IsPlainLanguageCode(code))
        code.clear(); // as if none were stored
    if (code.isEmpty())
        code = TLanguageManager::GetSystemLanguageCode();
    QString folder = languageFolder(folders, code);
    if (folder.isEmpty())
        folder = languageFolder(folders, QStringLiteral("EN"));
    if (folder.isEmpty())
        folder = QStringLiteral("CS");
    return folder;
}

bool TBrowseSession::loadLanguage(const QString& folder)
{
    m_languages.SetFolder(Languages::LanguageFilesFolder(m_programDir + folder + u'/'));
    bool loaded = false;
    m_languages.SetOnLanguageChanged([&loaded](TLanguageManager*) { loaded = true; });
    m_languages.SetLanguageCode(folder);
    m_languages.SetOnLanguageChanged({});
    if (loaded)
        adoptLanguage(folder);
    return loaded;
}

void TBrowseSession::adoptLanguage(const QString& folder)
{
    // The title is the language's own or the program's, never the previous language's.
    TUiTexts previous = *m_texts;
    previous.app_title.clear();
    TUiTexts texts = LoadUiTexts(m_languages, previous);
    if (texts.app_title.isEmpty())
        texts.app_title = TVersionInfo(QCoreApplication::applicationFilePath()).ProductName();
    if (texts.app_title.isEmpty()) // an executable without version data still needs a caption
        texts.app_title = QCoreApplication::applicationName();
    m_texts = std::make_shared<const TUiTexts>(std::move(texts));
    m_languageCode = folder;
    emit languageChanged(folder);
}

void TBrowseSession::startLoad(const QString& iniFile, Phase phase, TPreparation prepare)
{
    if (m_phase == Phase::Closing)
        return;
    cancelLoad();
    auto job = std::make_shared<TLoadJob>();
    // Freeing a large catalogue takes as long as reading a good part of it: the worker does that first.
    job->retired = std::make_unique<TCatalogue>(std::move(m_catalogue));
    m_catalogue = TCatalogue();
    m_loadComplete = false;
    m_load = job;
    if (m_phase != Phase::Starting)
        setPhase(phase);
    job->ranIn = m_phase;

    const QString dataDir = this->dataDir();
    const QString code = m_languageCode;
    job->thread = std::thread([this, job, dataDir, code, iniFile, prepare = std::move(prepare)] {
        // The window's thread wins the processor over the load and the listing threads it starts (they
        // inherit this): a click answers at once even on a machine with fewer cores than threads.
        const auto self = id_t(gettid());
        setpriority(PRIO_PROCESS, self, getpriority(PRIO_PROCESS, self) + LoadNiceness);
        job->retired.reset();
        TLoadHooks hooks;
        hooks.progress = [this, &job](const QString& text, int done, int total) {
            QMutexLocker lock(&job->mutex);
            job->progressText = text;
            job->progressDone = done;
            job->progressTotal = total;
            if (std::exchange(job->progressQueued, true))
                return;
            lock.unlock();
            QMetaObject::invokeMethod(
                this, [this, job] { deliverProgress(job); }, Qt::QueuedConnection);
        };
        hooks.cancelled = [&job] { return job->cancelled.load(); };
        hooks.loadFavourites = [&job, &iniFile, &code](TCatalogue& catalogue) {
            Favourites::LoadFavourites(TIniFile(iniFile), code, catalogue);
            job->favouritesRead = true;
        };
        job->result = LoadCatalogueData(*job->catalogue, dataDir, code, hooks);
        if (prepare && !job->cancelled)
            job->prepared = prepare(*job->catalogue);
        if (job->cancelled)
            job->catalogue.reset(); // nobody takes it: it is freed here, not on the window's thread
        QMetaObject::invokeMethod(
            this, [this, job] { finishLoad(job); }, Qt::QueuedConnection);
    });
}

void TBrowseSession::deliverProgress(const std::shared_ptr<TLoadJob>& job)
{
    QString text;
    int done = 0;
    int total = 0;
    {
        QMutexLocker lock(&job->mutex);
        job->progressQueued = false;
        text = job->progressText;
        done = job->progressDone;
        total = job->progressTotal;
    }
    if (job == m_load && !job->cancelled)
        emit loadProgress(text, done, total);
}

void TBrowseSession::finishLoad(const std::shared_ptr<TLoadJob>& job)
{
    // The worker's last act was to queue this call: the join waits at most for its return.
    if (job->thread.joinable())
        job->thread.join();
    std::erase(m_abandoned, job);
    if (job != m_load || job->cancelled)
        return;
    m_load.reset();
    m_catalogue = std::move(*job->catalogue);
    m_prepared = std::move(job->prepared);
    m_loadComplete = job->favouritesRead;
    m_started = true;
    setPhase(Phase::Ready);
    emit loadFinished(job->result, job->ranIn);
}

void TBrowseSession::cancelLoad()
{
    if (!m_load)
        return;
    m_load->cancelled = true;
    m_abandoned.push_back(std::exchange(m_load, {}));
}

void TBrowseSession::close()
{
    if (m_phase == Phase::Closing && !m_load && m_abandoned.empty())
        return;
    setPhase(Phase::Closing);
    cancelLoad();
    // Each ends at its next template element.
    for (const std::shared_ptr<TLoadJob>& job : std::exchange(m_abandoned, {})) {
        if (job->thread.joinable())
            job->thread.join();
    }
}

void TBrowseSession::setFilter(const TFilterConditions& conditions, const QString& searchText)
{
    if (conditions == m_conditions && searchText == m_searchText)
        return;
    m_conditions = conditions;
    m_searchText = searchText;
    emit filterChanged();
}

void TBrowseSession::setChoice(const TTemplateChoice& choice)
{
    if (choice == m_choice)
        return;
    m_choice = choice;
    emit choiceChanged();
}
