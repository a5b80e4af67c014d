#include "engine/services/CurlHttpClient.h"

#include "engine/services/HttpResponse.h"

#include <curl/curl.h>

#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {

namespace {

const char* const kProtocols = "http,https";
const int kMaxEvents = 16;
// The worker looks at libcurl's timer at least this often, so a request whose
// next deadline is further off (a kept connection's connect time-out) needs no
// wake-up of the worker at all.
const std::chrono::milliseconds kLongestWait { 1000 };
// More handles than transfers usually in flight at once; the rest are freed.
const std::size_t kMaxIdleHandles = 8;

void initializeCurlOnce()
{
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)result;
}

bool startsWithName(const std::string& line, const char* name)
{
    const std::size_t length = std::char_traits<char>::length(name);
    if (line.size() <= length || line[length] != ':')
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i])
            return false;
    return true;
}

bool hasHeader(const std::vector<std::string>& lines, const char* name)
{
    return std::any_of(lines.begin(), lines.end(), [name](const std::string& line) { return startsWithName(line, name); });
}

// A line break inside a header line would let outside text (a token from a
// reply, a setting) add headers of its own.
bool hasLineBreak(const std::vector<std::string>& lines)
{
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.find_first_of("\r\n") != std::string::npos; });
}

// POST and PUT always say how long their body is, an empty one too: a server may
// otherwise wait for a body up to the connection's end.
bool sendsBody(const HttpRequest& request)
{
    const HttpMethod method = request.getMethod();
    return method == HttpMethod::Post || method == HttpMethod::Put || !request.getBody().empty();
}

} // namespace

struct CurlHttpClient::Transfer {
    Transfer(HttpRequest r, std::uint64_t i)
        : request(std::move(r))
        , id(i)
    {
    }
    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    // Without its completion, which stays on the main thread.
    HttpRequest request;
    std::uint64_t id;
    CURL* easy { nullptr };
    curl_slist* headers { nullptr };
    std::string body;
    std::size_t limit { 0 };
    bool overLimit { false };
    char error[CURL_ERROR_SIZE] {};
};

CurlHttpClient::CurlHttpClient()
    : CurlHttpClient(Settings {})
{
}

CurlHttpClient::CurlHttpClient(Settings settings)
    : m_settings(settings)
{
    initializeCurlOnce();
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event event {};
    event.events = EPOLLIN;
    event.data.fd = m_wake;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event);
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION,
                      +[](CURL*, curl_socket_t socket, int what, void* client, void*) -> int {
                          static_cast<CurlHttpClient*>(client)->watch(socket, what);
                          return 0;
                      });
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, +[](CURLM*, long milliseconds, void* client) -> int {
        static_cast<CurlHttpClient*>(client)->setTimer(milliseconds);
        return 0;
    });
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    m_worker = std::thread([this] { run(); });
}

CurlHttpClient::~CurlHttpClient()
{
    m_channel.close();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    const std::uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);
    m_worker.join();
    for (auto& [easy, transfer] : m_active)
        curl_multi_remove_handle(m_multi, easy);
    m_active.clear();
    for (void* easy : m_idleHandles)
        curl_easy_cleanup(easy);
    // libcurl may still give up its sockets here, so the epoll set outlives it.
    curl_multi_cleanup(m_multi);
    ::close(m_wake);
    ::close(m_epoll);
}

void CurlHttpClient::send(HttpRequest request)
{
    const std::uint64_t id = m_nextRequest++;
    if (HttpRequest::Completion completion = request.takeCompletion())
        m_completions.emplace(id, std::move(completion));
    std::vector<Finished> finished;
    {
        std::lock_guard lock(m_mutex);
        start(std::make_unique<Transfer>(std::move(request), id));
        // Adding the handle made libcurl's timer due: running it here sends the
        // request now, on a kept connection without waiting for the worker at all.
        runDueTimer();
        finishDone();
        finished.swap(m_finished);
        wakeIfSooner();
    }
    hand(finished);
}

void CurlHttpClient::run()
{
    ::pthread_setname_np(::pthread_self(), kThreadName);
    std::array<epoll_event, kMaxEvents> events {};
    int count = 0;
    for (;;) {
        int timeout = 0;
        std::vector<Finished> finished;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            for (int i = 0; i < count; ++i) {
                if (events[i].data.fd == m_wake) {
                    std::uint64_t drained = 0;
                    (void)!::read(m_wake, &drained, sizeof drained);
                    continue;
                }
                act(events[i].data.fd, static_cast<int>(events[i].events));
            }
            runDueTimer();
            finishDone();
            finished.swap(m_finished);
            const Clock::time_point now = Clock::now();
            m_workerWakes = std::min(m_timer.value_or(Clock::time_point::max()), now + kLongestWait);
            timeout = static_cast<int>(std::max<long long>(
                std::chrono::ceil<std::chrono::milliseconds>(m_workerWakes - now).count(), 0));
        }
        hand(finished);
        count = ::epoll_wait(m_epoll, events.data(), kMaxEvents, timeout);
    }
}

void CurlHttpClient::act(int socket, int events)
{
    int mask = 0;
    if (events & EPOLLIN)
        mask |= CURL_CSELECT_IN;
    if (events & EPOLLOUT)
        mask |= CURL_CSELECT_OUT;
    if (events & (EPOLLERR | EPOLLHUP))
        mask |= CURL_CSELECT_ERR;
    int running = 0;
    curl_multi_socket_action(m_multi, socket, mask, &running);
}

void CurlHttpClient::runDueTimer()
{
    if (!m_timer || *m_timer > Clock::now())
        return;
    int running = 0;
    curl_multi_socket_action(m_multi, CURL_SOCKET_TIMEOUT, 0, &running);
}

void CurlHttpClient::watch(int socket, int what)
{
    if (what == CURL_POLL_REMOVE) {
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, socket, nullptr);
        return;
    }
    epoll_event event {};
    event.events = (what & CURL_POLL_IN ? EPOLLIN : 0u) | (what & CURL_POLL_OUT ? EPOLLOUT : 0u);
    event.data.fd = socket;
    // A socket being watched already only changes what for; the worker's wait
    // sees either at once, whichever thread makes the change.
    if (::epoll_ctl(m_epoll, EPOLL_CTL_MOD, socket, &event) != 0)
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, socket, &event);
}

void CurlHttpClient::setTimer(long milliseconds)
{
    if (milliseconds < 0)
        m_timer.reset();
    else
        m_timer = Clock::now() + std::chrono::milliseconds(milliseconds);
}

void CurlHttpClient::wakeIfSooner()
{
    if (!m_timer || *m_timer >= m_workerWakes)
        return;
    const std::uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);
}

void CurlHttpClient::start(std::unique_ptr<Transfer> transfer)
{
    const HttpRequest& request = transfer->request;
    if (hasLineBreak(request.getHeaders())) {
        HttpResponse refused;
        refused.errorText = "a header line holds a line break";
        complete(*transfer, std::move(refused));
        return;
    }
    CURL* easy = takeHandle();
    transfer->easy = easy;
    transfer->limit = m_settings.maxResponseBytes;
    for (const std::string& line : request.getHeaders())
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    // libcurl's own additions would change what the server sees: a form content
    // type on a bare body, and a 100-continue round trip on larger ones.
    if (sendsBody(request) && !hasHeader(request.getHeaders(), "content-type"))
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");
    if (!hasHeader(request.getHeaders(), "expect"))
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");

    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_URL, request.getUrl().c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_settings.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_settings.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* t = static_cast<Transfer*>(user);
        if (t->body.size() + size * count > t->limit) {
            t->overLimit = true;
            return 0;
        }
        t->body.append(data, size * count);
        return size * count;
    });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());

    // A body makes libcurl speak POST; only the named method keeps a GET a GET.
    if (request.getMethod() == HttpMethod::Get && !sendsBody(request))
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    else
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, httpMethodName(request.getMethod()));
    if (sendsBody(request)) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.getBody().size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.getBody().data());
    }

    curl_multi_add_handle(m_multi, easy);
    m_active.emplace(easy, std::move(transfer));
}

void CurlHttpClient::finishDone()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        auto it = m_active.find(easy);
        if (it == m_active.end())
            continue;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        m_active.erase(it);
        curl_multi_remove_handle(m_multi, easy);
        transfer->easy = nullptr;

        HttpResponse response;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
        if (result != CURLE_OK)
            response.errorText = transfer->overLimit ? "the reply is too long"
                : transfer->error[0]                 ? transfer->error
                                                     : curl_easy_strerror(result);
        else if (response.statusCode < 200 || response.statusCode > 299)
            response.errorText = "HTTP status " + std::to_string(response.statusCode);
        else if (transfer->body.empty())
            response.errorText = "empty reply";
        response.succeeded = response.errorText.empty();
        // Part of a reply is no reply: a cut-off body must not be read as one.
        if (result == CURLE_OK)
            response.body = std::move(transfer->body);
        complete(*transfer, std::move(response));
        returnHandle(easy);
    }
}

void* CurlHttpClient::takeHandle()
{
    if (m_idleHandles.empty())
        return curl_easy_init();
    CURL* easy = m_idleHandles.back();
    m_idleHandles.pop_back();
    // Every option back to its default; the connections stay with the multi handle.
    curl_easy_reset(easy);
    return easy;
}

void CurlHttpClient::returnHandle(void* easy)
{
    if (m_idleHandles.size() < kMaxIdleHandles)
        m_idleHandles.push_back(easy);
    else
        curl_easy_cleanup(easy);
}

void CurlHttpClient::complete(Transfer& transfer, HttpResponse response)
{
    response.tag = transfer.request.getTag();
    m_finished.push_back({ transfer.id, std::move(response) });
}

void CurlHttpClient::hand(std::vector<Finished>& finished)
{
    for (Finished& done : finished)
        m_channel.post([this, id = done.id, response = std::move(done.response)] { deliver(id, response); });
}

void CurlHttpClient::deliver(std::uint64_t request, const HttpResponse& response)
{
    auto it = m_completions.find(request);
    if (it == m_completions.end())
        return;
    const HttpRequest::Completion completion = std::move(it->second);
    m_completions.erase(it);
    completion(response);
}

} // namespace eng
