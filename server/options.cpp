#include "server/options.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "common/codepage.h"
#include "server/client_address.h"

namespace vks {
namespace {

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::optional<long long> ReadNumber(const std::string& v)
{
    long long n = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc{} || p != v.data() + v.size())
        return std::nullopt;
    return n;
}

std::optional<bool> ReadFlag(const std::string& v)
{
    if (v == "yes" || v == "true" || v == "on" || v == "1")
        return true;
    if (v == "no" || v == "false" || v == "off" || v == "0")
        return false;
    return std::nullopt;
}

std::vector<std::string> SplitBlanks(const std::string& v)
{
    std::istringstream in(v);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

template <class T>
std::function<std::optional<std::string>(ServerConfig&, const std::string&)> Number(T Limits::*field, long long lo,
                                                                                    long long hi)
{
    return [=](ServerConfig& c, const std::string& v) -> std::optional<std::string> {
        const auto n = ReadNumber(v);
        if (!n || *n < lo || *n > hi)
            return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        c.limits.*field = static_cast<T>(*n);
        return std::nullopt;
    };
}

std::function<std::optional<std::string>(ServerConfig&, const std::string&)> Flag(bool ServerConfig::*field)
{
    return [=](ServerConfig& c, const std::string& v) -> std::optional<std::string> {
        const auto f = ReadFlag(v);
        if (!f)
            return "yes or no";
        c.*field = *f;
        return std::nullopt;
    };
}

std::function<std::optional<std::string>(ServerConfig&, const std::string&)> Text(std::string ServerConfig::*field)
{
    return [=](ServerConfig& c, const std::string& v) -> std::optional<std::string> {
        c.*field = v;
        return std::nullopt;
    };
}

using Setter = std::function<std::optional<std::string>(ServerConfig&, const std::string&)>;

const std::map<std::string, Setter>& Setters()
{
    static const std::map<std::string, Setter> setters = [] {
        std::map<std::string, Setter> m;
        constexpr long long day = 24 * 3600, year = 365 * day;
        m["wtt_paused"] = Flag(&ServerConfig::wttPaused);
        m["chat_paused"] = Flag(&ServerConfig::chatPaused);
        m["second_board_open"] = Flag(&ServerConfig::secondBoardOpen);
        m["cards_public"] = Flag(&ServerConfig::cardsPublic);
        m["log_requests"] = Flag(&ServerConfig::logRequests);
        m["store_link"] = Text(&ServerConfig::storeLink);
        m["package_link"] = Text(&ServerConfig::packageLink);
        m["public_base"] = Text(&ServerConfig::publicBase);
        m["help_dir"] = Text(&ServerConfig::helpDir);
        m["news"] = [](ServerConfig& c, const std::string& v) -> std::optional<std::string> {
            if (v != "Y" && v != "N")
                return "Y or N";
            c.news.configured = true;
            c.news.show = v == "Y";
            return std::nullopt;
        };
        m["news_title"] = [](ServerConfig& c, const std::string& v) {
            c.news.title = v;
            return std::optional<std::string>{};
        };
        m["news_text"] = [](ServerConfig& c, const std::string& v) {
            c.news.text = v;
            return std::optional<std::string>{};
        };
        m["news_link"] = [](ServerConfig& c, const std::string& v) {
            c.news.link = v;
            return std::optional<std::string>{};
        };
        m["ad"] = [](ServerConfig& c, const std::string& v) -> std::optional<std::string> {
            const auto bar1 = v.find('|');
            const auto bar2 = bar1 == std::string::npos ? bar1 : v.find('|', bar1 + 1);
            if (bar2 == std::string::npos)
                return "picture address | name | link";
            c.ads.push_back(
                {Trim(v.substr(0, bar1)), Trim(v.substr(bar1 + 1, bar2 - bar1 - 1)), Trim(v.substr(bar2 + 1))});
            return std::nullopt;
        };
        m["game"] = [](ServerConfig& c, const std::string& v) -> std::optional<std::string> {
            const auto words = SplitBlanks(v);
            const auto product = words.size() == 3 ? ReadNumber(words[1]) : std::nullopt;
            const auto club = words.size() == 3 ? ReadNumber(words[2]) : std::nullopt;
            if (!product || !club)
                return "key, product board number, club board number";
            if (!c.gamesConfigured) { // the first "game" line replaces the built-in list
                c.games.clear();
                c.gamesConfigured = true;
            }
            c.games.push_back({words[0], static_cast<int>(*product), static_cast<int>(*club)});
            return std::nullopt;
        };
        m["initial_balance"] = [](ServerConfig& c, const std::string& v) -> std::optional<std::string> {
            const auto n = ReadNumber(v);
            if (!n || *n < 0 || *n > 2147483647)
                return "a whole number from 0 to 2147483647";
            c.initialBalance = static_cast<std::int32_t>(*n);
            return std::nullopt;
        };
        m["trusted_proxies"] = [](ServerConfig& c, const std::string& v) {
            c.trustedProxies = SplitBlanks(v);
            return std::optional<std::string>{};
        };
        // The HTTP library refuses form bodies over 8 KiB by itself.
        m["max_form_body"] = Number(&Limits::maxFormBody, 64, 8192);
        m["max_upload"] = Number(&Limits::maxUploadRequest, 1024, 16 << 20);
        m["max_photo"] = Number(&Limits::maxPhoto, 1024, 16 << 20);
        m["session_idle_s"] = Number(&Limits::sessionIdleS, 1, year);
        m["session_lifetime_s"] = Number(&Limits::sessionLifetimeS, 1, 10 * year);
        m["owed_debit_s"] = Number(&Limits::owedDebitS, 1, day);
        m["login_failures"] = Number(&Limits::loginFailures, 1, 1000000);
        m["nick_failures"] = Number(&Limits::nickFailures, 1, 1000000);
        m["login_failure_window_s"] = Number(&Limits::loginFailureWindowS, 1, day);
        m["password_checks_per_min"] = Number(&Limits::passwordChecksPerMin, 1, 1000000);
        m["device_lifetime_s"] = Number(&Limits::deviceLifetimeS, 1, 10 * year);
        m["argon2_ops"] = Number(&Limits::argon2Ops, 1, 100);
        m["argon2_mem_kib"] = Number(&Limits::argon2MemKiB, 8, 4 << 20);
        m["argon2_concurrency"] = Number(&Limits::argon2Concurrency, 0, 1024);
        m["argon2_queue"] = Number(&Limits::argon2Queue, 0, 100000);
        m["registrations_per_hour"] = Number(&Limits::registrationsPerHour, 1, 1000000);
        m["rating_starts_per_hour"] = Number(&Limits::ratingStartsPerHour, 1, 1000000);
        m["rating_starts_per_day"] = Number(&Limits::ratingStartsPerDay, 1, 1000000);
        m["min_deal_s"] = Number(&Limits::minDealS, 0, 3600);
        m["result_window_s"] = Number(&Limits::resultWindowS, 1, day);
        m["board_season_s"] = Number(&Limits::boardSeasonS, 1, 10 * year);
        m["board_interval_s"] = Number(&Limits::boardIntervalS, 0, day);
        m["chat_interval_s"] = Number(&Limits::chatIntervalS, 0, day);
        m["chat_per_day"] = Number(&Limits::chatPerDay, 1, 1000000);
        m["chat_keep"] = Number(&Limits::chatKeep, 10, 1000000);
        m["board_cache_ms"] = Number(&Limits::boardCacheMs, 0, 60000);
        m["launch_reports_per_hour"] = Number(&Limits::launchReportsPerHour, 1, 1000000);
        m["deal_reports_per_hour"] = Number(&Limits::dealReportsPerHour, 1, 1000000);
        m["rate_limit_keys"] = Number(&Limits::rateLimitKeys, 100, 100000000);
        m["busy_timeout_ms"] = Number(&Limits::busyTimeoutMs, 0, 60000);
        m["db_connections"] = Number(&Limits::dbConnections, 1, 1000);
        m["threads"] = Number(&Limits::threads, 2, 1024);
        m["connections_per_address"] = Number(&Limits::connectionsPerAddress, 1, 100000);
        m["waiting_connections"] = Number(&Limits::waitingConnections, 0, 100000);
        m["keep_alive_s"] = Number(&Limits::keepAliveS, 1, 600);
        m["keep_alive_requests"] = Number(&Limits::keepAliveRequests, 1, 100000);
        m["proxy_keep_alive_requests"] = Number(&Limits::proxyKeepAliveRequests, 1, 100000);
        m["head_timeout_s"] = Number(&Limits::headTimeoutS, 1, 600);
        m["body_timeout_s"] = Number(&Limits::bodyTimeoutS, 1, 3600);
        m["read_timeout_s"] = Number(&Limits::readTimeoutS, 1, 600);
        m["reply_delay_ms"] = Number(&Limits::replyDelayMs, 0, 60000);
        return m;
    }();
    return setters;
}

bool IsHttps(const std::string& url) { return url.starts_with("https://") && url.size() > 8; }
bool IsHttp(const std::string& url) { return IsHttps(url) || (url.starts_with("http://") && url.size() > 7); }

} // namespace

int Argon2Concurrency(const Limits& limits)
{
    if (limits.argon2Concurrency > 0)
        return limits.argon2Concurrency;
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, std::min(processors, limits.threads / 8));
}

int Argon2Queue(const Limits& limits)
{
    return limits.argon2Queue > 0 ? limits.argon2Queue : Argon2Concurrency(limits);
}

std::optional<std::string> ApplySetting(ServerConfig& config, const std::string& key, const std::string& value)
{
    const auto& setters = Setters();
    const auto it = setters.find(key);
    if (it == setters.end())
        return "unknown setting \"" + key + "\"";
    if (auto error = it->second(config, value))
        return key + ": " + *error;
    return std::nullopt;
}

std::optional<std::string> ReadConfigFile(ServerConfig& config, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot read the configuration file " + path;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#' || t[0] == ';')
            continue;
        const auto eq = t.find('=');
        if (eq == std::string::npos)
            return path + ":" + std::to_string(number) + ": expected \"key = value\"";
        if (auto error = ApplySetting(config, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))))
            return path + ":" + std::to_string(number) + ": " + *error;
    }
    return std::nullopt;
}

std::string UsageText()
{
    return
        R"(Usage: vokabron-server [options]

The Vokabron club server: accounts, rating games, currency, member cards and
photos, the world top ten and chat, statistics, the remote configuration and
the news page, all on one port.

Options:
  --port N            port to listen on (default 8350); 0 picks a free port.
                      The bound port is printed on the first line of
                      standard output as "port=N".
  --host ADDR         address to listen on (default 127.0.0.1); an address
                      beyond loopback needs --behind-proxy or --exposed
  --behind-proxy      listen beyond loopback for a reverse proxy on another
                      machine; its address must be in trusted_proxies
  --exposed           listen beyond loopback with no proxy in front (a
                      trusted network only: passwords travel in clear)
  --data-dir DIR      folder for the database and member photos
                      (default ./vokabron-server-data; created when missing)
  --db PATH           database file (default DIR/club.db), or a PostgreSQL
                      address postgresql://USER:PASSWORD@HOST/NAME (also
                      postgresql:///NAME?host=/run/postgresql) for a club
                      run by several server processes on one database
  --public-base URL   the address clients reach this server at, written
                      (enciphered) into /config.txt (default
                      http://HOST:PORT); use https:// behind a TLS proxy
  --config FILE       configuration file, "key = value" lines (below)
  --help-dir DIR      folder served under /help/ (default: none)
  --set KEY=VALUE     one configuration setting; wins over the file
  --print-texts       print /config.txt and /news.txt and stop
  --help              this text

Configuration settings (all optional):
  wtt_paused, chat_paused = yes|no     pause the world top ten / the chat
  news = Y|N, news_title, news_text, news_link
  store_link, package_link = https://...
  ad = PICTURE_URL | NAME | LINK       one line each; the game shows four at random
                                      (pictures may lie in <data-dir>/adv/, served as /adv/)
  game = KEY PRODUCT_GID CLUB_GID      default: zarvo 50 350
  second_board_open = no              accept results on board PRODUCT+100
  cards_public = no                   anyone may read any member card
  initial_balance = 0                 Tevs of a new member
  trusted_proxies = ADDR ...          the reverse proxies in front: the
                                      client address is the last element
                                      of X-Forwarded-For that none of them
                                      added (every header line counts)
  Limits (seconds unless named otherwise):
  max_form_body=8192 (at most)  max_upload=307200  max_photo=262144 (bytes)
  session_idle_s=604800  session_lifetime_s=2592000  owed_debit_s=60
  login_failures=10 (per address and nick)  nick_failures=20 (per nick,
  from any address; then 2, 4, 8 ... s between tries)
  login_failure_window_s=900  password_checks_per_min=20 (per address,
  throttled tries included; one check of an address at a time)
  device_lifetime_s=31536000 (a login with the device token the game keeps
  skips the nick's back-off)
  argon2_ops=2  argon2_mem_kib=65536  argon2_concurrency=0 (CPUs, at most
  threads/8)  argon2_queue=0 (as many as run; both together at most
  threads/4)
  registrations_per_hour=5  rating_starts_per_hour=10
  rating_starts_per_day=20  min_deal_s=3
  result_window_s=900  board_season_s=604800 (club board rewards count
  places among the season's rows)  board_interval_s=60
  chat_interval_s=10  chat_per_day=200 (per member while logged in, else
  per address)  chat_keep=1000  board_cache_ms=1000 (0: off)
  launch_reports_per_hour=20  deal_reports_per_hour=600
  rate_limit_keys=100000  busy_timeout_ms=2000  log_requests=no
  db_connections=16 (PostgreSQL connections of one process)
  Connections: threads=64  connections_per_address=8
  waiting_connections=0 (as many as threads)  keep_alive_s=1
  keep_alive_requests=20  proxy_keep_alive_requests=1000 (a trusted proxy's
  connections)  head_timeout_s=5 (request line and headers)
  body_timeout_s=20  read_timeout_s=5
  reply_delay_ms=0 (tests only: holds every reply back)

Production layout: put a reverse proxy (nginx) in front of the server and
let only the proxy reach it.  The server bounds what one client can hold
(a connection cap per address, deadlines for the head and the body, short
keep-alive), but each open connection still holds one of its threads, so a
crowd of slow clients from many addresses can only be absorbed by a proxy
that buffers requests: nginx with client_header_timeout and
client_body_timeout of a few seconds, client_max_body_size 300k,
large_client_header_buffers 4 8k, gzip off for requests, proxy_buffering,
and proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for; list the
proxy's address in trusted_proxies.  The proxy also ends TLS: use an
https:// --public-base for anything beyond a trusted network.

Signals: SIGHUP re-reads the configuration file: the published texts (news,
advertisements) and the pause flags, which then also decide what the server
accepts; SIGTERM and SIGINT stop the server.
)";
}

CommandLineResult ParseCommandLine(int argc, char** argv, ServerConfig& config, std::string& message)
{
    std::vector<std::pair<std::string, std::string>> sets;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) {
                message = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            message = UsageText();
            return CommandLineResult::Help;
        } else if (arg == "--port") {
            std::string v;
            if (!next(v))
                return CommandLineResult::Error;
            const auto n = ReadNumber(v);
            if (!n || *n < 0 || *n > 65535) {
                message = "--port: a number from 0 to 65535";
                return CommandLineResult::Error;
            }
            config.port = static_cast<int>(*n);
        } else if (arg == "--host") {
            if (!next(config.host))
                return CommandLineResult::Error;
        } else if (arg == "--data-dir") {
            if (!next(config.dataDir))
                return CommandLineResult::Error;
        } else if (arg == "--db") {
            if (!next(config.dbPath))
                return CommandLineResult::Error;
        } else if (arg == "--public-base") {
            if (!next(config.publicBase))
                return CommandLineResult::Error;
        } else if (arg == "--config") {
            if (!next(config.configFile))
                return CommandLineResult::Error;
        } else if (arg == "--help-dir") {
            if (!next(config.helpDir))
                return CommandLineResult::Error;
        } else if (arg == "--set") {
            std::string v;
            if (!next(v))
                return CommandLineResult::Error;
            const auto eq = v.find('=');
            if (eq == std::string::npos) {
                message = "--set: KEY=VALUE";
                return CommandLineResult::Error;
            }
            sets.emplace_back(Trim(v.substr(0, eq)), Trim(v.substr(eq + 1)));
        } else if (arg == "--print-texts") {
            config.printTexts = true;
        } else if (arg == "--behind-proxy") {
            config.behindProxy = true;
        } else if (arg == "--exposed") {
            config.exposed = true;
        } else {
            message = "unknown option " + arg + " (see --help)";
            return CommandLineResult::Error;
        }
    }
    if (!config.configFile.empty()) {
        if (auto error = ReadConfigFile(config, config.configFile)) {
            message = *error;
            return CommandLineResult::Error;
        }
    }
    for (const auto& [key, value] : sets) {
        if (auto error = ApplySetting(config, key, value)) {
            message = "--set " + *error;
            return CommandLineResult::Error;
        }
    }
    if (config.dbPath.empty())
        config.dbPath = config.dataDir + "/club.db";
    return CommandLineResult::Run;
}

bool IsLoopbackHost(const std::string& host)
{
    if (host == "localhost")
        return true;
    const std::string address = CanonicalAddress(host);
    return address.starts_with("127.") || address == "::1";
}

std::optional<std::string> ValidateConfig(const ServerConfig& config)
{
    // Keys the client finds by plain substring search anywhere in the text.
    static const char* const kConfigWords[] = {"WTGamesPause", "CTGamesPause", "WTGamesPatt", "WTGamesPath",
                                               "StatPath",     "AccPath",      "SecAdv"};
    static const char* const kNewsWords[] = {"RuStore_Link_Vokabron", "DownLoad_Link_Vokabron", "NewsVokabron4.1"};

    auto published = [&](const std::string& what, const std::string& value) -> std::optional<std::string> {
        if (!vk::Utf8ToCp1251(value))
            return what + " must be UTF-8 text the club's code page can carry";
        if (value.find('#') != std::string::npos)
            return what + " may not contain \"#\"";
        for (const char c : value)
            if (static_cast<unsigned char>(c) < 0x20)
                return what + " may not contain control characters";
        for (const char* word : kConfigWords)
            if (value.find(word) != std::string::npos)
                return what + " may not contain the word " + std::string(word);
        for (const char* word : kNewsWords)
            if (value.find(word) != std::string::npos)
                return what + " may not contain the word " + std::string(word);
        return std::nullopt;
    };

    if (config.games.empty())
        return std::string("at least one game is needed");
    std::set<std::string> keys;
    std::set<int> gids = {ChatGid};
    for (const auto& g : config.games) {
        if (g.key.empty() || g.key.size() > 32)
            return "game key \"" + g.key + "\" must be 1 to 32 letters or digits";
        for (const char c : g.key)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
                return "game key \"" + g.key + "\" must be letters or digits";
        if (!keys.insert(g.key).second)
            return "game key " + g.key + " given twice";
        for (const int gid : {g.productGid, g.productGid + 100, g.clubGid})
            if (gid <= 0 || !gids.insert(gid).second)
                return "board number " + std::to_string(gid) + " of game " + g.key + " is used twice or not positive";
    }
    if (!config.publicBase.empty()) {
        if (!IsHttp(config.publicBase))
            return std::string("the public base address must start with http:// or https://");
        if (auto e = published("the public base address", config.publicBase))
            return e;
    }
    for (const auto* link : {&config.storeLink, &config.packageLink}) {
        if (link->empty())
            continue;
        if (!IsHttps(*link))
            return "store and package links must be https addresses: " + *link;
        if (auto e = published("a link", *link))
            return e;
    }
    if (config.news.configured) {
        if (auto e = published("news_title", config.news.title))
            return e;
        if (auto e = published("news_text", config.news.text))
            return e;
        if (auto e = published("news_link", config.news.link))
            return e;
        if (!config.news.link.empty() && !IsHttp(config.news.link))
            return std::string("news_link must be an http or https address");
    }
    // Fewer than four are published all the same; the game then shows that
    // there are no advertisements.
    if (config.ads.size() > 999)
        return std::string("publish at most 999 advertisements");
    for (const auto& ad : config.ads) {
        if (!IsHttp(ad.picture) || !IsHttp(ad.link))
            return "advertisement addresses must be http or https: " + ad.name;
        for (const auto* v : {&ad.picture, &ad.name, &ad.link})
            if (auto e = published("an advertisement", *v))
                return e;
    }
    for (const auto& p : config.trustedProxies)
        if (CanonicalAddress(p).empty())
            return "trusted_proxies: \"" + p + "\" is not an IPv4 or IPv6 address";
    // Passwords and session cookies travel in clear unless a proxy ends TLS
    // in front: listening beyond loopback must be asked for in so many words.
    if (!IsLoopbackHost(config.host)) {
        if (!config.behindProxy && !config.exposed)
            return "--host " + config.host
                   + " is reachable beyond this machine: put a reverse proxy in front (--behind-proxy, with its "
                     "address in trusted_proxies) or say --exposed";
        if (config.behindProxy && config.trustedProxies.empty())
            return std::string("--behind-proxy needs the proxy's address in trusted_proxies");
    }
    const Limits& l = config.limits;
    if (Argon2Concurrency(l) + Argon2Queue(l) > std::max(2, l.threads / 4))
        return std::string("argon2_concurrency + argon2_queue may be at most a quarter of the threads (and 2)");
    return std::nullopt;
}

} // namespace vks
