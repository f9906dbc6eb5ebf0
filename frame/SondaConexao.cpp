/*
 * Tries a database by attaching to it through the client API and detaching at once, then turns a
 * refusal into a Sonda. The status vector filled by the attach feeds all that follows: the in-use
 * test first, then the engine's message lines, and the codes in either case.
 */
#include "SondaConexao.h"

#include "BaseEmUso.h"
#include "ClienteFirebird.h"
#include "Encerramento.h"
#include "MotorEmbutido.h"
#include "Pastas.h"

#include <atomic>
#include <chrono>

namespace qorva::db {

namespace {
std::atomic<int> limiteConexao{15};
} // namespace

int limiteEsperaConexao() { return limiteConexao; }
void defineLimiteEsperaConexao(int segundos) { limiteConexao = segundos; }

Sonda sondaConexao(const QString &location, const QString &user, const QString &password)
{
    // The client API itself: the driver has no way to pass the connect timeout.
    motor::prepara();
    // Read once, so the timeout sent to the client and the one the elapsed time is judged by agree
    // even if another thread changes the limit.
    const int limite = limiteEsperaConexao();
    const std::string dpb = parametrosConexao(user, password, limite);
    // The file name in the system's own encoding, as the connection passes it.
    const std::string caminho = achaCaminhoSemCaixa(location).toLocal8Bit().toStdString();
    avisaConexao(location);
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    const auto inicio = std::chrono::steady_clock::now();
    // A path length of 0 tells the client that the path ends at its null character.
    const bool abriu =
        isc_attach_database(status, 0, caminho.c_str(), &handle, static_cast<short>(dpb.size()), dpb.data()) == 0;
    if (abriu)
        isc_detach_database(status, &handle);
    encerramento::aposUsoDoCliente(fechaConexoesAbertas);
    if (abriu)
        return {};
    if (emUsoNoStatus(status, std::size(status)))
        return {mensagemBaseEmUso(location), true, codigosDoStatus(status, std::size(status))};
    std::string motivo;
    const ISC_STATUS *vetor = status;
    char linha[1024];
    // fb_interpret moves vetor on by one message a call and returns 0 at the end; status itself
    // stays whole for the codes read below.
    while (fb_interpret(linha, sizeof linha, &vetor) > 0) {
        if (!motivo.empty())
            motivo += '\n';
        motivo += linha;
    }
    QString normalizado = normalizaMensagemServidor(motivo);
    // A refusal must carry some text, since an empty motivo means the database opened.
    if (normalizado.isEmpty())
        normalizado = QStringLiteral("a base de dados não abriu (código %1).").arg(status[1]);
    if (const QString semResposta = linhaSemResposta(limite, std::chrono::steady_clock::now() - inicio);
        !semResposta.isEmpty())
        normalizado = semResposta + QLatin1Char('\n') + normalizado;
    return {normalizado, false, codigosDoStatus(status, std::size(status))};
}

} // namespace qorva::db
