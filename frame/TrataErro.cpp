/*
 * Turns failures into Portuguese message boxes and decides whether the program must also reconnect
 * or end. A caught exception comes in through AppException, or through textoDoErro when only the
 * text is wanted: a database error is first looked up by its engine codes, and what they do not
 * explain is sorted into a family and matched by phrases in its text. TrataErroBanco is a separate
 * path for a bare database text, which may yield several messages and may query the base for
 * details. The translating functions only build results; the entry points show them and act on
 * them. The termination and reconnection actions are process-wide state, registered through the
 * two define functions.
 */
#include "TrataErro.h"

#include "ErroAplicacao.h"
#include "Configuracao.h"
#include "Banco.h"
#include "ArquivoIni.h"

#include <QCoreApplication>
#include <QFile>

#include <ibase.h>

#include <cerrno>
#include <stdexcept>

namespace qorva {

namespace {

// Line break of the assembled messages. textoDoErro turns it into a line feed for callers that
// want plain text.
const QString CR = QStringLiteral("\r");
const QString DQ = QStringLiteral("\"");
const QString kAtencao = QStringLiteral("Atenção");
const QString kEstrutura = QStringLiteral("ERRO DE ESTRUTURA");

// M1 to M6 are closing advice whose wordings are close but not interchangeable: M1 goes with a
// missing table or field, M3 and M4 with a field whose type changed, and M2, M5 and M6 follow M1
// for a data set's field, a table and a column respectively.
const QString M1 = QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");
const QString M2 = QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                                  "pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.");
const QString M3 = QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                                  "\"Correção da Estrutura\"!!!");
const QString M4 = QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela "
                                  "internet no site.");
const QString M5 = QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                                  "pelo atualizador automático ou pela internet no site. ");
const QString M6 = QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                                  "através do módulo \"atualizador automático via internet\" ou pelo site.");
const QString kFalhaConexao = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!");

// Only a-z change: accented letters keep their case, as the suite compares them.
QString upperAscii(const QString &s)
{
    // Each character is replaced in place, so the result has the same length as the input.
    // nameAfter and traduzErroBanco depend on this: they find a position in the upper-case copy
    // and cut the original text there.
    QString out = s;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

// 1-based position of `what` in `text`, 0 when absent.
qsizetype pos(const QString &what, const QString &text) { return text.indexOf(what) + 1; }

// Copy with 1-based index and count, clamped like the platform's copy.
QString copy(const QString &text, qsizetype index, qsizetype count)
{
    // A start below 1 moves to 1 without shortening the count. That keeps a position derived from
    // an absent phrase (pos gives 0) from reaching mid as a negative index.
    if (index < 1)
        index = 1;
    // Callers compute counts by subtracting positions, so a missing phrase can make them negative;
    // here that yields an empty text, whereas mid would take a negative count as "to the end".
    if (count <= 0 || index > text.size())
        return {};
    return text.mid(index - 1, count);
}

MensagemMostrada info(const QString &text, const QString &caption = kAtencao)
{
    return {TipoMensagem::Informacao, caption, text};
}

MensagemMostrada errorBox(const QString &text) { return {TipoMensagem::Erro, QStringLiteral("Erro"), text}; }

// The name between the first pair of single quotes after "Field".
QString quotedFieldName(const QString &text)
{
    // With "Table1: Field 'NOME' not found" the search starts at "Field" and gives NOME. Without
    // an opening quote the name is empty; without a closing one it runs to the end of the text.
    const qsizetype f = text.indexOf(QLatin1String("Field"));
    const qsizetype a = text.indexOf(QLatin1Char('\''), f < 0 ? 0 : f);
    if (a < 0)
        return {};
    const qsizetype b = text.indexOf(QLatin1Char('\''), a + 1);
    return b < 0 ? text.mid(a + 1) : text.mid(a + 1, b - a - 1);
}

// Text after `phrase` and the one character after it, up to the next line feed.
QString nameAfter(const QString &text, const QString &upper, const QString &phrase, qsizetype maxLen = -1)
{
    // The phrase is sought in the upper-case copy, but the name is cut from the original so that
    // it keeps its case. Both texts must have the same length, as upperAscii guarantees.
    const qsizetype p = upper.indexOf(phrase);
    if (p < 0)
        return {};
    const qsizetype start = p + phrase.size() + 1;
    // A text that ends right at the phrase has no separator to skip, and start would lie beyond
    // its end.
    if (start > text.size())
        return {};
    const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
    qsizetype len = (lf < 0 ? text.size() : lf) - start;
    if (maxLen >= 0 && len > maxLen)
        len = maxLen;
    return text.mid(start, len);
}

// Picks the value, field and limits out of a range error by fixed offsets from its phrases, so it
// depends on the exact punctuation of the English message.
QString rangeMessage(const QString &text)
{
    const qsizetype p = pos(QStringLiteral("is not a valid value for field"), text);
    const qsizetype r = pos(QStringLiteral("The allowed range is"), text);
    const qsizetype to = pos(QStringLiteral("to"), text);
    const QString valor = copy(text, 1, p - 1).trimmed();
    // The phrase is 30 long, and a blank and a quote follow it, hence 32; the 35 also takes off
    // the closing quote, the point and the blank before "The". For "150 is not a valid value for
    // field 'PercPerda'. The allowed range is 0 to 100", p is 5 and r is 49: 9 characters from
    // position 37, PercPerda.
    QString campo = copy(text, p + 32, r - p - 35).trimmed();
    // "The allowed range is" is 20 long, so the lower limit lies between r + 20 and the "to";
    // trimming removes the blanks on both sides.
    const QString minimo = copy(text, r + 20, to - (r + 20)).trimmed();
    const QString maximo = copy(text, to + 2, text.size()).trimmed();
    if (campo == QLatin1String("PercConsumo"))
        campo = QStringLiteral("Percentual de Consumo");
    else if (campo == QLatin1String("PercPerda"))
        campo = QStringLiteral("Percentual da Perda");
    return QStringLiteral("O Valor Informado de: <") + valor + QStringLiteral("%> é Inválido!!  O Valor do Campo  <") +
           campo + QStringLiteral(">  deve estar entre  <") + minimo + QStringLiteral(">  e  <") + maximo +
           QStringLiteral("%>");
}

// Translates a data set's error by the first phrase that matches, so the order of the branches
// matters. Phrases tested with has are case-sensitive; those tested on u ignore the case of
// unaccented letters. An empty text that matches nothing leaves r without a message, and nothing
// is shown.
TraducaoExcecao dataSet(const QString &t)
{
    const QString u = upperAscii(t);
    TraducaoExcecao r;
    auto has = [&](const char *phrase) { return t.contains(QLatin1String(phrase)); };
    if (has("Field") && u.contains(QLatin1String("NOT FOUND"))) {
        const qsizetype f = t.indexOf(QLatin1String("Field"));
        // The data set's name stands before "Field", followed by a colon and a blank: "Table1:
        // Field ..." gives Table1. The min keeps the cut within the text when "Field" comes at its
        // start or one character in.
        const QString dataSetName = t.left(f).chopped(std::min<qsizetype>(2, f));
        r.mensagem = info(QStringLiteral("O Campo ") + DQ + quotedFieldName(t) + DQ +
                             QStringLiteral(" não foi encontrado na tabela ") + dataSetName + QStringLiteral("!! ") + CR +
                             QStringLiteral("Atualize a estrutura dos arquivos!!!") + CR + M1 + CR + CR + M2,
                         kEstrutura);
    } else if (has("Field") && u.contains(QLatin1String("IS NOT OF THE EXPECTED TYPE"))) {
        r.mensagem = info(QStringLiteral("O Tipo do Campo ") + DQ + quotedFieldName(t) + DQ +
                             QStringLiteral(" foi modificado !!  ") + CR + QStringLiteral("Atualize a estrutura dos arquivos!!!") +
                             CR + M3 + CR + CR + M4,
                         kEstrutura);
    } else if (t == QLatin1String("Key violation")) {
        // Only the bare text gets this warning. A longer text that contains "Key violation" falls
        // through to the later branch, which shows the original text as well; testing the partial
        // match first would make this branch unreachable.
        r.mensagem = MensagemMostrada{TipoMensagem::Aviso, kAtencao,
                                 QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!")};
    } else if (t == QLatin1String("Master has detail records. Cannot delete or modify.")) {
        r.mensagem = info(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                                        "cadastro(s).\r\rVerifique e tente novamente..."));
    } else if (has("a valid date")) {
        r.mensagem = info(QStringLiteral("Data inválida, favor redigitá-la."));
    } else if (has("must have a value")) {
        const qsizetype p = pos(QStringLiteral("must have a value"), t);
        // Position 7 is the opening quote after "Field ", and the count stops before the blank
        // that precedes the phrase. In "Field 'NOME' must have a value" p is 14, so 6 characters
        // are copied: 'NOME', quotes included.
        r.mensagem = info(QStringLiteral("O Campo ") + copy(t, 7, p - 8) + QStringLiteral(" deve ser preenchido!!"));
    } else if (has("Record locked by another user")) {
        r.mensagem = info(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                                        "Verifique, ou tente mais tarde."));
    } else if (t == QLatin1String("Record/Key deleted")) {
        r.mensagem = info(QStringLiteral("Este registro foi excluído por outro usuário!!"));
    } else if (has("Field value required")) {
        const qsizetype p = pos(QStringLiteral("Field:"), t);
        r.mensagem = info(QStringLiteral("O Campo ") + copy(t, p + 7, p + 27) + QStringLiteral(" deve ser preenchido!!"));
    } else if (t == QLatin1String("Cannot perform this operation on a closed dataset")) {
        r.mensagem = info(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
    } else if (has("There is no default printer currently selected")) {
        r.mensagem = info(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    } else if (has("Table does not exist")) {
        // "File:" is 5 long and a blank follows it, so the name starts 6 after its position and
        // runs to the end of the text.
        r.mensagem = info(QStringLiteral("O Arquivo não existe. -> ") + copy(t, pos(QStringLiteral("File:"), t) + 6, t.size()));
    } else if (has("Dataset not in edit or insert mode")) {
        r.mensagem = info(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    } else if (has("Cannot focus a disable")) {
        r.mensagem = info(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
    } else if (has("empty dataset")) {
        r.mensagem = info(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    } else if (has("Circular datalinks are not")) {
        r.mensagem = info(QStringLiteral("Ocorreu um Circular Datalink!!"));
    } else if (has("is not a valid floating point")) {
        r.mensagem = info(QStringLiteral("Número inválido favor redigitá-lo!"));
    } else if (has("Key violation")) {
        r.mensagem = info(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + t);
    } else if (has("Invalid input value.")) {
        r.mensagem = info(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar "
                                        "o conteúdo anterior"));
    } else if (has("is not a valid value for field")) {
        r.mensagem = info(rangeMessage(t));
    } else if (u.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        r.mensagem = info(kFalhaConexao + t);
        // Asks AppException to run the reconnection action once the message has been shown.
        r.reconecta = true;
    } else if (!t.isEmpty()) {
        // A text that no phrase recognises is shown as it came.
        r.mensagem = info(t);
    }
    return r;
}

// Holds the registered termination action; an empty function means none. Being a local static, it
// is built on first use, so registering an action works even while other sources' globals are
// still being initialised.
std::function<void()> &terminateAction()
{
    static std::function<void()> action;
    return action;
}

// Same arrangement as terminateAction, for the action that reopens a lost connection.
std::function<void()> &reconnectAction()
{
    static std::function<void()> action;
    return action;
}

// Linux reports the tracing process in the TracerPid line of /proc/self/status, and 0 means none.
// The file is read again at each call, so a debugger attached later is noticed; if it cannot be
// opened the answer is no.
bool debuggerAttached()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    return false;
}

void mostra(const MensagemMostrada &m)
{
    destinoMensagens()->mostra(m.tipo, m.titulo, m.texto, BotaoMensagem::Ok);
}

// A database failure the engine's codes explain: the condition's own
// message, a lost connection also reopened. The layer's own Portuguese texts
// (a file in use) are left as they are.
std::optional<TraducaoExcecao> traduzCodigos(const db::ErroBanco &e)
{
    if (e.emUso())
        return std::nullopt;
    const CondicaoBanco c = condicaoBanco(e.codigos());
    // An unknown condition is no translation: traduzCapturada then goes on to the matching by
    // text.
    if (c == CondicaoBanco::Desconhecida)
        return std::nullopt;
    TraducaoExcecao r;
    if (c == CondicaoBanco::ConexaoPerdida) {
        r.mensagem = info(kFalhaConexao + CR + mensagemCondicao(c));
        r.reconecta = true;
    } else {
        r.mensagem = info(mensagemCondicao(c));
    }
    return r;
}

// Engine codes are tried before text because they do not depend on the message's wording. The
// exception_ptr keeps the exception alive after it is caught here, so classificaExcecao can
// rethrow the same one. A result without a message means there is nothing to show.
TraducaoExcecao traduzCapturada(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const db::ErroBanco &x) {
        if (auto t = traduzCodigos(x))
            return *t;
    } catch (...) {
    }
    const auto kind = classificaExcecao(e);
    if (!kind)
        return {};
    return traduzExcecao(kind->first, kind->second, debuggerAttached());
}

} // namespace

// Reduces the engine's codes to one condition. An error may carry several codes, so the first test
// that holds decides, and moving a test changes the outcome for such errors.
CondicaoBanco condicaoBanco(const db::CodigosMotor &c)
{
    // Must come before the isc_io_error switch, whose default would report a full disk or an
    // exhausted quota as a general disk failure.
    if (c.erroSistema == ENOSPC || c.erroSistema == EDQUOT)
        return CondicaoBanco::DiscoCheio;
    if (c.tem(isc_deadlock) || c.tem(isc_update_conflict) || c.tem(isc_lock_conflict) || c.tem(isc_lock_timeout))
        return CondicaoBanco::Conflito;
    if (c.tem(isc_net_read_err) || c.tem(isc_net_write_err) || c.tem(isc_network_error) || c.tem(isc_conn_lost) ||
        c.tem(isc_att_shutdown) || c.tem(isc_shutdown))
        return CondicaoBanco::ConexaoPerdida;
    if (c.tem(isc_bad_db_format))
        return CondicaoBanco::NaoEBase;
    // "no permission for read-write access to database": the file opens for reading only.
    if (c.tem(isc_read_only_database) ||
        (c.tem(isc_no_priv) && !c.textos.isEmpty() && c.textos.front() == QLatin1String("read-write")))
        return CondicaoBanco::SomenteLeitura;
    // For an input or output failure the system's error number decides: ENOENT means the file is
    // missing, EACCES that it cannot be written, and a number not listed here, such as EIO, is a
    // disk failure.
    if (c.tem(isc_io_error)) {
        switch (c.erroSistema) {
        case ENOENT:
        case ENOTDIR:
            return CondicaoBanco::ArquivoAusente;
        case EROFS:
        case EACCES:
        case EPERM:
            return CondicaoBanco::SomenteLeitura;
        case 0:
            // The engine's own reading found fewer bytes than a database has.
            return c.tem(isc_random) ? CondicaoBanco::ArquivoIncompleto : CondicaoBanco::Desconhecida;
        default:
            return CondicaoBanco::FalhaDisco;
        }
    }
    return CondicaoBanco::Desconhecida;
}

// The switch has no default label, so a compiler that checks enumerations can point out a
// condition added without a text. Desconhecida gives an empty string; traduzCodigos returns before
// asking for it.
QString mensagemCondicao(CondicaoBanco condicao)
{
    switch (condicao) {
    case CondicaoBanco::Desconhecida:
        break;
    case CondicaoBanco::Conflito:
        return QStringLiteral("Outro usuário alterava os mesmos registros ao mesmo tempo, e esta operação foi desfeita "
                              "para não sobrepor o trabalho dele. Tente novamente.");
    case CondicaoBanco::ConexaoPerdida:
        return QStringLiteral("A conexão com a base de dados foi perdida (o servidor foi desligado ou a rede caiu). "
                              "Verifique o servidor e tente novamente.");
    case CondicaoBanco::DiscoCheio:
        return QStringLiteral("O disco da base de dados está cheio: não há espaço para gravar. Libere espaço no disco "
                              "e tente novamente.");
    case CondicaoBanco::SomenteLeitura:
        return QStringLiteral("O arquivo da base de dados não pode ser gravado: ele (ou o seu disco) é somente "
                              "leitura, ou falta permissão de escrita.");
    case CondicaoBanco::NaoEBase:
        return QStringLiteral("O arquivo não é uma base de dados válida: está danificado ou é de outro tipo.");
    case CondicaoBanco::ArquivoIncompleto:
        return QStringLiteral("O arquivo da base de dados está vazio ou incompleto (danificado).");
    case CondicaoBanco::ArquivoAusente:
        return QStringLiteral("O arquivo da base de dados não existe.");
    case CondicaoBanco::FalhaDisco:
        return QStringLiteral("O disco recusou a leitura ou a gravação da base de dados (erro de entrada e saída do "
                              "sistema).");
    }
    return {};
}

// Chooses the message from the family and the text alone. The debugger's presence is passed in
// rather than looked up here, so the same arguments give the same result.
TraducaoExcecao traduzExcecao(FamiliaErro family, const QString &text, bool debugger)
{
    TraducaoExcecao r;
    switch (family) {
    case FamiliaErro::ConjuntoDados:
        return dataSet(text);
    case FamiliaErro::Conversao:
        r.mensagem = info(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
                                        "permitida! O seguinte Erro Ocorreu:") +
                         text);
        return r;
    case FamiliaErro::ViolacaoAcesso:
        // Without a debugger an access violation leaves r without a message, so AppException shows
        // nothing for it.
        if (debugger)
            r.mensagem = info(QStringLiteral("Erro de violação de compartilhamento de Memória.\rErro interno da aplicação."
                                            "Anote o módulo que você está operando\r e contate seu representante...\r\r") +
                             text);
        return r;
    case FamiliaErro::Outra:
        break;
    }
    // Only the Outra family gets here. Matching on the upper-case copy finds the engine's phrases
    // however they are capitalised.
    const QString u = upperAscii(text);
    if (u.contains(QLatin1String("TABLE UNKNOWN"))) {
        const QString table = nameAfter(text, u, QStringLiteral("TABLE UNKNOWN"));
        r.mensagem = info(QStringLiteral("A Tabela ") + DQ + table + DQ + QStringLiteral(" não foi encontrada no banco de dados !! ") +
                             CR + QStringLiteral("Atualize a estrutura dos arquivos!!!") + CR + M1 + CR + CR + M5,
                         kEstrutura);
    } else if (u.contains(QLatin1String("COLUMN UNKNOWN"))) {
        // The column's name runs to the end of its line, but never past 19999 characters.
        const QString column = nameAfter(text, u, QStringLiteral("COLUMN UNKNOWN"), 19999);
        r.mensagem = info(QStringLiteral("O Campo ") + DQ + column + DQ + QStringLiteral(" não foi encontrado na tabela !! ") + CR +
                             QStringLiteral("Atualize a estrutura dos arquivos!!!") + CR + M1 + CR + CR + M6,
                         kEstrutura);
    } else if (u.contains(QLatin1String("UNABLE TO COMPLETE"))) {
        r.mensagem = info(kFalhaConexao + text);
        r.reconecta = true;
    } else {
        // Unlike dataSet, this branch gives a message even for an empty text.
        r.mensagem = info(QStringLiteral("O seguinte erro ocorreu...\rErro:") + text);
    }
    return r;
}

// Sorts an exception into the family whose rules translate its text; nullopt means nothing is to
// be shown. The pointer must hold an exception, since rethrowing a null one is undefined.
std::optional<std::pair<FamiliaErro, QString>> classificaExcecao(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const AbortoSilencioso &) {
        return std::nullopt;
    } catch (const ErroFatal &) {
        return std::nullopt;
    } catch (const ErroConjuntoDados &x) {
        return std::make_pair(FamiliaErro::ConjuntoDados, x.mensagem());
    } catch (const ErroAplicacao &x) {
        return std::make_pair(FamiliaErro::Outra, x.mensagem());
    } catch (const db::ErroBanco &x) {
        return std::make_pair(FamiliaErro::Outra, x.mensagem());
    } catch (const std::invalid_argument &x) {
        // The standard conversions such as std::stoi throw invalid_argument for a text that is no
        // number and out_of_range for one too large. Both derive from std::exception, so their
        // handlers must stay ahead of that one or these errors would land in Outra.
        return std::make_pair(FamiliaErro::Conversao, QString::fromUtf8(x.what()));
    } catch (const std::out_of_range &x) {
        return std::make_pair(FamiliaErro::Conversao, QString::fromUtf8(x.what()));
    } catch (const std::exception &x) {
        // Other standard exceptions end here, among them the logic_error that Transacao throws for
        // a nested scope without its reservation.
        return std::make_pair(FamiliaErro::Outra, QString::fromUtf8(x.what()));
    } catch (...) {
        return std::make_pair(FamiliaErro::Outra, QStringLiteral("Erro desconhecido."));
    }
}

// Builds the messages for a database error's text. Apart from the deadlock the tests are
// independent, so one text can add several messages, in the order of the tests. The result always
// holds at least one.
TraducaoErroBanco traduzErroBanco(const QString &texto, const ErroBancoConsultas &consultas)
{
    TraducaoErroBanco r;
    const QString u = upperAscii(texto);
    // Copies from a 1-based position up to and including the next double quote, or to the end if
    // there is none. For the text constraint "FK_ITEM" on, the position is 13, start is 12 and the
    // quote is at 19, so 8 characters are taken: the name and its closing quote.
    auto copiaAteAspas = [&](qsizetype posicao) {
        const qsizetype start = posicao - 1;
        const qsizetype q = texto.indexOf(QLatin1Char('"'), start < 0 ? 0 : start);
        return QStringLiteral("\n") + (q < 0 ? texto.mid(start) : texto.mid(start, q - start + 1));
    };

    if (u.contains(QLatin1String("UNQ1_DESCON_DETALHE")) && u.contains(QLatin1String("_RECEIT_DESCON_DETALHE")) &&
        u.contains(QLatin1String("_DESCSUB")) && u.contains(QLatin1String("_SUBORD"))) {
        // The query runs while another error is being reported. If it fails, the failure is
        // swallowed and the text still goes through the tests below.
        try {
            if (consultas.detalhamento) {
                const auto [receitaDetalhe, ctaPagDesco] = consultas.detalhamento();
                // The warning applies only under these parameter values. A parameter missing from
                // the base comes back empty and does not match.
                if (receitaDetalhe == QLatin1String("N") || receitaDetalhe == QLatin1String("ME") ||
                    ctaPagDesco == QLatin1String("N"))
                    r.mensagens.push_back(
                        {TipoMensagem::Aviso, kAtencao,
                         QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r"
                                        "Conforme parametrizado, o sistema está controlando o saldo financeiro do desconto "
                                        "pelo Detalhamento da Ficha de Receita. \r\rVerifique se existe Detalhamento da "
                                        "Conta Corrente igual o Detalhamento da Ficha de Receita. \r\rOBS: Esta verificação "
                                        "ocorre independente do Detalhamento da Conta Corrente possuir data de "
                                        "encerramento. \r\rDescrição do problema: \r") +
                             texto});
            }
        } catch (...) {
        }
    }
    // A deadlock ends the program, so the remaining tests are skipped; a detail warning added
    // above is still kept and shown first. By contrast, a deadlock recognised by its code in
    // condicaoBanco only asks the user to try again.
    if (u.contains(QLatin1String("DEADLOCK"))) {
        r.mensagens.push_back({TipoMensagem::Aviso, kAtencao,
                              QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se "
                                             "persistir o problema entre em contato com seu representante ou suporte "
                                             "técnico, informando o problema abaixo.\r\rDescrição do problema: \r") +
                                  texto});
        r.termina = true;
        return r;
    }
    if (u.contains(QLatin1String("VALOR_MENOR_ANULADO")))
        r.mensagens.push_back(errorBox(QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá "
                                                     "ficar negativo devido já existir uma anulação! \rA Operação será "
                                                     "cancelada.\r\r Checagem:") +
                                      copiaAteAspas(pos(QStringLiteral("VALOR_MENOR_ANULADO"), u))));
    if (u.contains(QLatin1String("FK_")))
        r.mensagens.push_back(errorBox(QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você "
                                                     "está tentando alterar ou excluir...\rA Operação será cancelada.\r\r "
                                                     "Erro de chave estrangeira:") +
                                      copiaAteAspas(pos(QStringLiteral("FK_"), u))));
    if (u.contains(QLatin1String("UNIQUE INDEX")) || u.contains(QLatin1String("PK_")))
        r.mensagens.push_back(errorBox(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\r"
                                                     "A Operação será cancelada.\r") +
                                      u));
    if (u.contains(QLatin1String("MUST HAVE A VALUE")))
        r.mensagens.push_back(errorBox(
            QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor")));
    if (u.contains(QLatin1String("COLUMN UNKNOWN")))
        r.mensagens.push_back(errorBox(QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\r"
                                                     "Efetuar Atualização do TABDEF...\r\rPode ser Necessário Atualizar o "
                                                     "Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:") +
                                      u));
    // The small accented letters are deliberate parts of the patterns: upperAscii changes only
    // a-z, so "Operação não" becomes "OPERAçãO NãO". Writing them in capitals would stop the
    // match.
    if (u.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        u.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        try {
            if (consultas.bloqueio) {
                const auto b = consultas.bloqueio();
                // Only an "S" confirms the maintenance lock and names the user behind it; with
                // another value the original text is shown alone. If the query is absent or
                // throws, no message is added here and the fallback below can still report the
                // error.
                if (b.bloqBanco == QLatin1String("S"))
                    r.mensagens.push_back(errorBox(
                        QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!"
                                       "\r\rA Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ") +
                        b.bloqNome + CR + QStringLiteral("Mensagem do usuário: ") + b.bloqMsg + CR + CR +
                        QStringLiteral("Erro:") + texto));
                else
                    r.mensagens.push_back(errorBox(texto));
            }
        } catch (...) {
        }
    }
    // Covers a text that no test recognised, and also one whose lookup failed, so the error is
    // never dropped in silence.
    if (r.mensagens.empty())
        r.mensagens.push_back(errorBox(QStringLiteral("Ocorreram Problemas...\r") + texto));
    return r;
}

// Builds the two lookups without opening anything: each opens a connection of its own when called
// and lets it go on return, so it does not reuse the one that failed. They capture open by copy
// because they outlive this function.
ErroBancoConsultas consultasDaBase()
{
    auto open = [](db::Conexao &d) {
        // KVOL.INI is found without regard to the case of its name and read at each lookup. The
        // base's name carries the configured year: for 2024 it ends in KVOL2024.FDB.
        const ConfiguracaoKvol cfg =
            ConfiguracaoKvol::le(achaArquivoSemCaixa(PastaIni(QStringLiteral("KVOL.INI")), QStringLiteral("KVOL.INI")));
        d.abre(resolveCaminho(cfg, QStringLiteral("B")) + QStringLiteral("KVOL") + QString::number(cfg.ano.exige()) +
               QStringLiteral(".FDB"));
    };
    ErroBancoConsultas c;
    c.detalhamento = [open] {
        db::Conexao d;
        open(d);
        auto valor = [&d](const char *parametro) {
            const auto row = d.primeiro({QStringLiteral("SELECT A.VALOR FROM CONFIG_KVOL A WHERE A.MODULO = 'CONTAS' AND "
                                                     "A.PARAMETRO = ?"),
                                      {QString::fromLatin1(parametro)}});
            return row ? row->texto(0).trimmed() : QString();
        };
        // The order is part of the contract: traduzErroBanco unpacks the pair by position, and as
        // both halves are QString the compiler would not notice a swap.
        return std::make_pair(valor("RECEITA_DETALHE"), valor("CTA_PAG_DESCO"));
    };
    c.bloqueio = [open] {
        db::Conexao d;
        open(d);
        // With no row, b keeps its initial values, which traduzErroBanco treats as not locked.
        const auto row = d.primeiro(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
        ErroBancoConsultas::Bloqueio b;
        if (row) {
            b.bloqBanco = row->texto(0);
            b.bloqNome = row->texto(1);
            b.bloqMsg = row->texto(2);
        }
        return b;
    };
    return c;
}

// Replaces the action registered before; passing an empty function restores the default ending in
// terminaPrograma.
void defineAcaoTermino(std::function<void()> action) { terminateAction() = std::move(action); }

// With an action registered this returns normally once the action does, so callers must cope with
// execution going on. Without one it does not return.
void terminaPrograma()
{
    if (terminateAction()) {
        terminateAction()();
        return;
    }
    // exit only tells a running event loop to stop and then returns. The exception is what unwinds
    // the current work; AppException recognises ErroFatal and shows no second message.
    QCoreApplication::exit(1);
    throw ErroFatal(QStringLiteral("O sistema foi finalizado."));
}

void defineAcaoReconexao(std::function<void()> action) { reconnectAction() = std::move(action); }

// Shows the messages one by one and only then ends the program, so the user can read why. When it
// returns the result is always true, but on a deadlock with no termination action ErroFatal leaves
// through it.
bool TrataErroBanco(const QString &texto)
{
    const TraducaoErroBanco t = traduzErroBanco(texto, consultasDaBase());
    for (const MensagemMostrada &m : t.mensagens)
        mostra(m);
    if (t.termina)
        terminaPrograma();
    return true;
}

// Gives the text AppException would show, without showing it or reconnecting. It is empty for
// exceptions that have no message, such as AbortoSilencioso.
QString textoDoErro(std::exception_ptr e)
{
    const TraducaoExcecao t = traduzCapturada(e);
    if (!t.mensagem)
        return {};
    QString texto = t.mensagem->texto;
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

// Last stop for a caught exception: it ends the program, or shows the translation and reconnects
// if needed.
void AppException(std::exception_ptr e)
{
    // ErroFatal is singled out first because the translation below yields nothing for it, and the
    // request to end would be lost. Other exceptions are caught only to move on to that
    // translation.
    try {
        std::rethrow_exception(e);
    } catch (const ErroFatal &) {
        // The user was told already (a missing database, a deadlock): the
        // program ends, also when this happens long after start-up.
        if (terminateAction())
            terminateAction()();
        else
            QCoreApplication::exit(1);
        return;
    } catch (...) {
    }
    const TraducaoExcecao t = traduzCapturada(e);
    if (t.mensagem)
        mostra(*t.mensagem);
    // The message comes before the attempt to reopen, so the user learns of the lost connection
    // first. With no action registered, only the message is shown.
    if (t.reconecta && reconnectAction()) {
        try {
            reconnectAction()();
        } catch (...) {
            // Reopening failed: that failure is a new error of its own.
            AppException(std::current_exception());
        }
    }
}

} // namespace qorva
