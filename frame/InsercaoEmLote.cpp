#include "InsercaoEmLote.h"

#include "ClienteFirebird.h"
#include "Conexao.h"
#include "ErroBanco.h"
#include "ParametrosDriver.h"
#include "Win1252.h"

#include <algorithm>
#include <stdexcept>

namespace qorva::db {

namespace {

// The block's parameter of row r, column c.
QString nomeParametro(int linha, int coluna, int colunas)
{
    return QStringLiteral("P") + QString::number(linha * colunas + coluna);
}

// Row r of a block: its parameters' declarations and its INSERT.
struct PartesDaLinha {
    QString declaracoes;
    QString insercao;
};

PartesDaLinha partesDaLinha(const QString &tabela, const QStringList &colunas, int r)
{
    const int n = static_cast<int>(colunas.size());
    QStringList declaracoes;
    QStringList valores;
    for (int c = 0; c < n; ++c) {
        const QString nome = nomeParametro(r, c, n);
        declaracoes << nome + QStringLiteral(" TYPE OF COLUMN ") + tabela + QLatin1Char('.') + colunas[c] +
                           QStringLiteral(" = ?");
        valores << QLatin1Char(':') + nome;
    }
    return {declaracoes.join(QStringLiteral(", ")),
            QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + colunas.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(");")};
}

const QString kInicioBloco = QStringLiteral("EXECUTE BLOCK (");
const QString kCorpoBloco = QStringLiteral(") AS BEGIN ");
const QString kFimBloco = QStringLiteral(" END");

// The statement that inserts n rows, each value a parameter of its column's
// type ("TYPE OF COLUMN"), so that the engine converts and checks a value as
// it does for a mark of a one-row INSERT. Without its body (corpo false) it
// has the same parameters and inserts nothing.
QString textoDoBloco(const QString &tabela, const QStringList &colunas, int linhas, bool corpo = true)
{
    QStringList declaracoes;
    QStringList insercoes;
    for (int r = 0; r < linhas; ++r) {
        PartesDaLinha p = partesDaLinha(tabela, colunas, r);
        declaracoes << std::move(p.declaracoes);
        if (corpo)
            insercoes << std::move(p.insercao);
    }
    return kInicioBloco + declaracoes.join(QStringLiteral(", ")) + kCorpoBloco + insercoes.join(QLatin1Char(' ')) +
           kFimBloco;
}

// The bytes a row takes in the block's input message, over-estimated: each
// value with its null flag, the length of a varying text and the widest
// alignment the client may put before it.
int bytesDaLinha(const XSQLDA &marcas)
{
    int bytes = 0;
    for (short i = 0; i < marcas.sqld; ++i) {
        const XSQLVAR &v = marcas.sqlvar[i];
        bytes += v.sqllen + ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0) + 2 + 8;
    }
    return std::max(bytes, 1);
}

// The most rows whose statement's text stays within the limit (names and
// keywords are ASCII: a character is a byte).
int linhasPeloTexto(const QString &tabela, const QStringList &colunas, int maximo)
{
    qsizetype tamanho = kInicioBloco.size() + kCorpoBloco.size() + kFimBloco.size();
    int linhas = 0;
    while (linhas < maximo) {
        // A row's text grows with its parameters' numbers; each joins the
        // others with a separator of two characters at most.
        const PartesDaLinha p = partesDaLinha(tabela, colunas, linhas);
        const qsizetype proxima = p.declaracoes.size() + 2 + p.insercao.size() + 1;
        if (tamanho + proxima > InsercaoEmLote::kTextoMaximo)
            break;
        tamanho += proxima;
        ++linhas;
    }
    return linhas;
}

// What went wrong, in the user's words, from the engine's codes.
QString motivoDaFalha(const CodigosMotor &codigos)
{
    if (codigos.tem(isc_unique_key_violation) || codigos.tem(isc_no_dup))
        return QStringLiteral("uma linha repete a chave de outra já gravada");
    if (codigos.tem(isc_foreign_key))
        return QStringLiteral("uma linha se refere a um registro que não existe");
    if (codigos.tem(isc_not_valid))
        return QStringLiteral("uma linha deixa sem valor uma coluna obrigatória ou tem um valor que a coluna não "
                              "admite");
    if (codigos.tem(isc_check_constraint))
        return QStringLiteral("uma linha não atende a uma regra da tabela");
    return QStringLiteral("a gravação foi recusada");
}

} // namespace

// One prepared statement of a given number of rows, its values bound once
// and taken again by every block of that size whose values are of the same
// kinds.
struct BlocoPreparado {
    int linhas = 0;
    std::unique_ptr<soci::statement> st;
    Parametros parametros;
};

struct InsercaoEmLote::Estado {
    Conexao *db = nullptr;
    QString tabela;
    QStringList colunas;
    int porBloco = 1;
    Valores pendentes; // the waiting rows' values, row after row
    int linhasPendentes = 0;
    long long adicionadas = 0;
    long long enviadas = 0;
    // The full blocks' statement and the last, shorter one's.
    std::unique_ptr<BlocoPreparado> cheio;
    std::unique_ptr<BlocoPreparado> resto;

    void libera(std::unique_ptr<BlocoPreparado> &b) noexcept
    {
        if (b && b->st && !clienteEncerrado && db->aberta())
            liberaComando(db->sessao(), *b->st);
        b.reset();
    }
};

InsercaoEmLote::InsercaoEmLote(Conexao &db, const QString &tabela, const QStringList &colunas, int maximoPorBloco)
    : e_(std::make_unique<Estado>())
{
    if (!db.emTransacao())
        throw std::logic_error("InsercaoEmLote: runs only inside a Transacao");
    if (colunas.isEmpty())
        throw std::logic_error("InsercaoEmLote: no columns");
    e_->db = &db;
    e_->tabela = tabela;
    e_->colunas = colunas;
    const int maximo = std::clamp(maximoPorBloco, 1, kLinhasMaximas);
    // A one-row block tells the size of a row's values in the message.
    preparaBloco(1);
    const XSQLDA *marcas = descricao(db.sessao(), *e_->resto->st, true);
    const int pelaMensagem = marcas ? kMensagemMaxima / bytesDaLinha(*marcas) : 1;
    e_->porBloco = std::max(1, std::min({maximo, pelaMensagem, linhasPeloTexto(tabela, colunas, maximo)}));
}

InsercaoEmLote::~InsercaoEmLote()
{
    e_->libera(e_->cheio);
    e_->libera(e_->resto);
}

int InsercaoEmLote::linhasPorBloco() const { return e_->porBloco; }

long long InsercaoEmLote::linhasAdicionadas() const { return e_->adicionadas; }

void InsercaoEmLote::adiciona(const Valores &linha)
{
    if (linha.size() != static_cast<std::size_t>(e_->colunas.size()))
        throw std::logic_error("InsercaoEmLote: a row of another number of values than columns");
    e_->pendentes.insert(e_->pendentes.end(), linha.begin(), linha.end());
    ++e_->linhasPendentes;
    ++e_->adicionadas;
    if (e_->linhasPendentes == e_->porBloco)
        enviaBloco(e_->linhasPendentes);
}

void InsercaoEmLote::conclui()
{
    if (e_->linhasPendentes > 0)
        enviaBloco(e_->linhasPendentes);
}

void InsercaoEmLote::preparaBloco(int linhas)
{
    Estado &e = *e_;
    std::unique_ptr<BlocoPreparado> &b = linhas == e.porBloco && linhas > 1 ? e.cheio : e.resto;
    e.libera(b);
    auto novo = std::make_unique<BlocoPreparado>();
    novo->linhas = linhas;
    soci::session &s = e.db->sessaoEmTransacao();
    try {
        novo->st = std::make_unique<soci::statement>(s);
        novo->st->alloc();
        // The driver takes every ":name" of a text for a mark of its own, and
        // the block's inserts name its parameters so. It prepares the block
        // without its inserts (the same parameters, described alike); the
        // same statement is then prepared again with them, straight by the
        // client, and its parameters described again.
        novo->st->prepare(paraWin1252Std(textoDoBloco(e.tabela, e.colunas, linhas, false)));
        auto *fb = static_cast<soci::firebird_statement_backend *>(novo->st->get_backend());
        const std::string texto = paraWin1252Std(textoDoBloco(e.tabela, e.colunas, linhas));
        ISC_STATUS_ARRAY status;
        if (isc_dsql_prepare(status, &handleDoDriver(backendDe(s)), &fb->stmtp_, 0, texto.c_str(), SQL_DIALECT_V6,
                             fb->sqldap_) != 0 ||
            isc_dsql_describe_bind(status, &fb->stmtp_, SQL_DIALECT_V6, fb->sqlda2p_) != 0)
            lancaStatus(status);
    } catch (const soci::soci_error &err) {
        if (novo->st)
            liberaComando(s, *novo->st);
        e.db->abandonaComando();
        relanca(err);
    } catch (const ErroBanco &) {
        liberaComando(s, *novo->st);
        e.db->abandonaComando();
        throw;
    }
    b = std::move(novo);
}

namespace {

// Each value's kind as the slots take it: a null takes its column's kind in
// the block (of its first value that is not null), so that a block of the
// same kinds binds again whatever rows hold the nulls.
Valores representantes(const Valores &valores, std::size_t colunas)
{
    Valores r = valores;
    for (std::size_t c = 0; c < colunas; ++c) {
        const Valor *tipo = nullptr;
        for (std::size_t i = c; i < valores.size() && !tipo; i += colunas)
            if (!std::holds_alternative<Nulo>(valores[i]))
                tipo = &valores[i];
        if (tipo)
            for (std::size_t i = c; i < valores.size(); i += colunas)
                if (std::holds_alternative<Nulo>(r[i]))
                    r[i] = *tipo;
    }
    return r;
}

bool mesmosTipos(const Parametros &p, const Valores &valores)
{
    if (p.tipos.size() != valores.size())
        return false;
    for (std::size_t i = 0; i < valores.size(); ++i)
        if (!std::holds_alternative<Nulo>(valores[i]) && p.tipoDe(i, valores[i]) != p.tipos[i])
            return false;
    return true;
}

} // namespace

void InsercaoEmLote::enviaBloco(int linhas)
{
    Estado &e = *e_;
    const std::size_t n = static_cast<std::size_t>(linhas) * static_cast<std::size_t>(e.colunas.size());
    const Valores valores(e.pendentes.begin(), e.pendentes.begin() + static_cast<std::ptrdiff_t>(n));
    const long long primeira = e.enviadas + 1;
    try {
        std::unique_ptr<BlocoPreparado> *b = linhas == e.porBloco && linhas > 1 ? &e.cheio : &e.resto;
        try {
            const bool ligado = *b && (*b)->linhas == linhas && !(*b)->parametros.tipos.empty();
            if (ligado && mesmosTipos((*b)->parametros, valores)) {
                for (std::size_t i = 0; i < n; ++i)
                    (*b)->parametros.guarda(i, valores[i]);
            } else {
                if (!*b || (*b)->linhas != linhas || ligado)
                    preparaBloco(linhas);
                BlocoPreparado &bloco = **b;
                Parametros &p = bloco.parametros;
                p.prepara(e.db->sessao(), *bloco.st, representantes(valores, static_cast<std::size_t>(e.colunas.size())));
                for (const Parametros::Tipo t : p.tipos)
                    if (t == Parametros::Blob)
                        throw std::logic_error("InsercaoEmLote: blobs are not inserted in blocks");
                p.liga(*bloco.st, valores);
                bloco.st->define_and_bind();
            }
            e.db->garanteTransacao();
            (*b)->st->execute(true);
        } catch (const soci::soci_error &err) {
            e.db->abandonaComando();
            relanca(err);
        }
    } catch (const ErroBanco &falha) {
        // The block is lost with the transaction the caller rolls back: the
        // rows it carried are named, and the engine's text kept after them.
        const long long ultima = e.enviadas + linhas;
        e.pendentes.clear();
        e.linhasPendentes = 0;
        throw ErroBanco(QStringLiteral("Não foi possível gravar na tabela %1 as linhas %2 a %3 (%4).\n")
                              .arg(e.tabela)
                              .arg(primeira)
                              .arg(ultima)
                              .arg(motivoDaFalha(falha.codigos())) +
                          falha.mensagem(),
                      falha.codigoSql(), falha.codigos(), falha.emUso());
    }
    e.db->concluiComando();
    e.enviadas += linhas;
    e.pendentes.erase(e.pendentes.begin(), e.pendentes.begin() + static_cast<std::ptrdiff_t>(n));
    e.linhasPendentes -= linhas;
}

} // namespace qorva::db
