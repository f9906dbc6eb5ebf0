#include "Conexao.h"

#include "ClienteFirebird.h"
#include "ColunaTipada.h"
#include "ErroBanco.h"
#include "LeituraAntecipada.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

// A whole table's typed rows read straight by the engine, through a request
// of its own language (Conexao::percorreTabela).

namespace qorva::db {

namespace {

// A name the program gives: letters, digits, "_" and "$", so that it goes
// into the request and the statement that describes the columns as it is.
std::string identificador(const QString &nome)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Z][A-Z0-9_$]{0,62}$"));
    if (!valido.match(nome).hasMatch())
        throw ErroBanco(QStringLiteral("Nome inválido numa leitura de tabela: %1").arg(nome));
    return nome.toStdString();
}

// The names a LeituraTabela gives, each checked; ordem and filtro empty
// when it gives none.
struct NomesLeitura {
    std::string tabela, ordem, filtro;
    std::vector<std::string> colunas;
};

NomesLeitura nomesDe(const LeituraTabela &leitura)
{
    NomesLeitura n;
    n.tabela = identificador(leitura.tabela);
    n.ordem = leitura.ordem.isEmpty() ? std::string() : identificador(leitura.ordem);
    n.filtro = leitura.filtro.isEmpty() ? std::string() : identificador(leitura.filtro);
    for (const QString &c : leitura.colunas)
        n.colunas.push_back(identificador(c));
    if (n.colunas.empty())
        throw ErroBanco(QStringLiteral("Leitura de tabela sem colunas."));
    return n;
}

// Where each value lands in a row image, aligned as the engine aligns its type.
struct Disposicao {
    std::size_t tamanho = 0;
    std::size_t alinha(std::size_t alinhamento, std::size_t bytes)
    {
        tamanho = (tamanho + alinhamento - 1) / alinhamento * alinhamento;
        const std::size_t onde = tamanho;
        tamanho += bytes;
        return onde;
    }
};

// One row's image: its columns' descriptions in the request's message and
// where each value and null flag lies.
struct ImagemLinha {
    std::vector<ColunaTipada> colunas;
    std::vector<unsigned char> descricao;
    Disposicao disposicao;

    void descreve(std::initializer_list<unsigned> bytes) { descricao.insert(descricao.end(), bytes.begin(), bytes.end()); }

    // A column of the given type, as percorre would give it (integers as 64
    // bits, reals as double), then its null flag.
    void acrescenta(ColunaTipada c, unsigned tipo, unsigned tamanho, int escala, unsigned charset)
    {
        switch (tipo) {
        case SQL_TEXT:
        case SQL_VARYING:
            c.tipo = static_cast<short>(tipo);
            c.tamanho = tamanho;
            descreve({tipo == SQL_TEXT ? blr_text2 : blr_varying2, charset & 0xff, charset >> 8, tamanho & 0xff,
                      tamanho >> 8});
            c.dados = tipo == SQL_TEXT ? disposicao.alinha(1, tamanho) : disposicao.alinha(2, tamanho + 2);
            break;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            c.tipo = SQL_INT64;
            c.escala = static_cast<short>(escala);
            descreve({blr_int64, static_cast<unsigned>(static_cast<unsigned char>(static_cast<signed char>(escala)))});
            c.dados = disposicao.alinha(8, 8);
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            c.tipo = SQL_DOUBLE;
            descreve({blr_double});
            c.dados = disposicao.alinha(8, 8);
            break;
        case SQL_TYPE_DATE:
            c.tipo = SQL_TYPE_DATE;
            descreve({blr_sql_date});
            c.dados = disposicao.alinha(4, 4);
            break;
        case SQL_TIMESTAMP:
            c.tipo = SQL_TIMESTAMP;
            descreve({blr_timestamp});
            c.dados = disposicao.alinha(4, 8);
            break;
        default:
            throw ErroBanco(QStringLiteral("Tipo de coluna não lido nesta leitura: %1").arg(c.nome));
        }
        descreve({blr_short, 0});
        c.indicador = disposicao.alinha(2, 2);
        colunas.push_back(std::move(c));
    }
};

// The columns' types as a statement of the same columns describes them, so
// that each comes as percorre would give it.
ImagemLinha descreveLinha(Firebird::IAttachment *conexao, Firebird::ITransaction *transacao,
                          const NomesLeitura &nomes)
{
    EstadoObjetos estado;
    std::string lista;
    for (const std::string &n : nomes.colunas)
        lista += (lista.empty() ? "" : ", ") + n;
    const std::string descricao = "select " + lista + " from " + nomes.tabela;
    Objeto<Firebird::IStatement> comando(conexao->prepare(estado.ptr(), transacao,
                                                          static_cast<unsigned>(descricao.size()), descricao.c_str(),
                                                          SQL_DIALECT_V6,
                                                          Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    estado.verifica();
    Objeto<Firebird::IMessageMetadata> descrito(comando->getOutputMetadata(estado.ptr()));
    estado.verifica();
    ImagemLinha linha;
    const auto n = static_cast<unsigned>(nomes.colunas.size());
    for (unsigned i = 0; i < n; ++i) {
        ColunaTipada c;
        c.nome = QString::fromStdString(nomes.colunas[i]);
        const unsigned tipo = descrito->getType(estado.ptr(), i);
        const unsigned tamanho = descrito->getLength(estado.ptr(), i);
        const int escala = descrito->getScale(estado.ptr(), i);
        const unsigned charset = descrito->getCharSet(estado.ptr(), i);
        estado.verifica();
        linha.acrescenta(std::move(c), tipo, tamanho, escala, charset);
    }
    // The statement only described the columns.
    termina(comando, [](Firebird::IStatement *c, Firebird::CheckStatusWrapper *e) { c->free(e); });
    return linha;
}

// A request in the engine's own language (BLR) that reads a table as
// LeituraTabela asks. Each message it sends holds up to kLinhasPorMensagem
// rows, each in a slot laid out as one row image (each column's value and
// null flag, at the alignment the engine gives its type, padded to a
// multiple of 8), and after the slots the count of rows in it: a message
// costs the client as much as a row did, and fewer rows than its slots mean
// the end.
class RequisicaoTabela {
public:
    std::vector<unsigned char> blr;
    std::size_t tamanhoLinha = 0; // the slot's step
    unsigned linhas = 1;          // slots a message
    std::vector<unsigned char> entrada; // the values of the filter, 64-bit integers

    // linha gains the padding of its slot.
    RequisicaoTabela(const NomesLeitura &nomes, const std::vector<qint64> &valores, ImagemLinha &linha)
    {
        dimensiona(linha, nomes.colunas);
        mensagens(linha, !nomes.filtro.empty(), valores);
        byte(blr_begin);
        byte(blr_dcl_variable);
        curto(0);
        byte(blr_long);
        byte(0);
        poeContador(0);
        selecao(nomes, valores.size());
        vagas(0, linhas, nomes.colunas);
        // and at the end the rows of the last slots filled, none when the
        // last message was full
        envia([&] { contador(); });
        byte(blr_end);
        byte(blr_end);
        byte(blr_eoc);
    }

    std::size_t mensagem() const { return tamanhoLinha * linhas + sizeof(std::int32_t); }
    std::size_t onde(unsigned slot) const { return tamanhoLinha * slot; }

private:
    unsigned camposLinha_ = 0;   // a slot's fields in the message
    unsigned campoContagem_ = 0; // the count's field, after the slots'

    void byte(unsigned v) { blr.push_back(static_cast<unsigned char>(v)); }
    void curto(unsigned v)
    {
        byte(v & 0xff);
        byte((v >> 8) & 0xff);
    }
    void longo(std::uint32_t v)
    {
        curto(v & 0xffff);
        curto(v >> 16);
    }
    void nome(const std::string &n)
    {
        byte(static_cast<unsigned>(n.size()));
        blr.insert(blr.end(), n.begin(), n.end());
    }
    void campo(const std::string &n)
    {
        byte(blr_field);
        byte(0);
        nome(n);
    }
    void literal(unsigned v)
    {
        byte(blr_literal);
        byte(blr_long);
        byte(0);
        longo(v);
    }
    // The request's one variable: the slot the next row goes to.
    void contador()
    {
        byte(blr_variable);
        curto(0);
    }
    void poeContador(unsigned valor)
    {
        byte(blr_assignment);
        literal(valor);
        contador();
    }
    // The count of rows in the message, and the message sent.
    void envia(const std::function<void()> &contagem)
    {
        byte(blr_send);
        byte(0);
        byte(blr_assignment);
        contagem();
        byte(blr_parameter);
        byte(0);
        curto(campoContagem_);
    }

    // The slot's step and the slots a message: as many as keep the message,
    // its fields and the request well within the engine's limits.
    void dimensiona(ImagemLinha &linha, const std::vector<std::string> &colunas)
    {
        tamanhoLinha = alinhada(linha.disposicao.tamanho);
        // A text of no character set fills the slot up to the next one's start.
        const auto enchimento = static_cast<unsigned>(tamanhoLinha - linha.disposicao.tamanho);
        if (enchimento > 0)
            linha.descreve({blr_text, enchimento, 0});
        camposLinha_ = 2 * static_cast<unsigned>(colunas.size()) + (enchimento > 0 ? 1 : 0);
        std::size_t blrLinha = 16;
        for (const std::string &n : colunas)
            blrLinha += 10 + n.size();
        linhas = static_cast<unsigned>(
            std::max<std::size_t>(std::min({std::size_t(kLinhasPorMensagem), (32 * 1024) / tamanhoLinha,
                                            std::size_t(16000) / camposLinha_, (48 * 1024) / blrLinha}),
                                  1));
        campoContagem_ = linhas * camposLinha_;
    }

    // The message the rows go out in (its slots, then their count) and, for
    // a filter, the one its values come in.
    void mensagens(const ImagemLinha &linha, bool filtrada, const std::vector<qint64> &valores)
    {
        byte(blr_version5);
        byte(blr_begin);
        byte(blr_message);
        byte(0);
        curto(campoContagem_ + 1);
        for (unsigned k = 0; k < linhas; ++k)
            blr.insert(blr.end(), linha.descricao.begin(), linha.descricao.end());
        byte(blr_long);
        byte(0);
        if (!filtrada)
            return;
        byte(blr_message);
        byte(1);
        curto(static_cast<unsigned>(valores.size()));
        for (qint64 v : valores) {
            byte(blr_int64);
            byte(0);
            const long long x = v;
            const std::size_t onde = entrada.size();
            entrada.resize(onde + sizeof x);
            std::memcpy(entrada.data() + onde, &x, sizeof x);
        }
        byte(blr_receive);
        byte(1);
    }

    // for each row of the table [where ordem is not null] [and filtro is
    // one of the values] [in ordem's order]: what follows is done for it
    void selecao(const NomesLeitura &nomes, std::size_t valores)
    {
        const std::string &ordem = nomes.ordem;
        const std::string &filtro = nomes.filtro;
        byte(blr_for);
        byte(blr_rse);
        byte(1);
        byte(blr_relation);
        nome(nomes.tabela);
        byte(0);
        if (!ordem.empty() || !filtro.empty())
            byte(blr_boolean);
        if (!ordem.empty() && !filtro.empty())
            byte(blr_and);
        if (!ordem.empty()) {
            byte(blr_not);
            byte(blr_missing);
            campo(ordem);
        }
        for (std::size_t k = 0; !filtro.empty() && k < valores; ++k) {
            if (k + 1 < valores)
                byte(blr_or);
            byte(blr_eql);
            campo(filtro);
            byte(blr_parameter);
            byte(1);
            curto(static_cast<unsigned>(k));
        }
        if (!ordem.empty()) {
            byte(blr_sort);
            byte(1);
            byte(blr_ascending);
            campo(ordem);
        }
        byte(blr_end);
    }

    // The row into the slot the counter names, and the message sent once its
    // slots are full. The slot found by halving the counter's range:
    // log2(linhas) tests a row.
    void vagas(unsigned de, unsigned ate, const std::vector<std::string> &colunas)
    {
        if (ate - de > 1) {
            const unsigned meio = (de + ate) / 2;
            byte(blr_if);
            byte(blr_lss);
            contador();
            literal(meio);
            vagas(de, meio, colunas);
            vagas(meio, ate, colunas);
            return;
        }
        byte(blr_begin);
        for (unsigned i = 0; i < colunas.size(); ++i) {
            byte(blr_assignment);
            campo(colunas[i]);
            byte(blr_parameter2);
            byte(0);
            curto(de * camposLinha_ + 2 * i);
            curto(de * camposLinha_ + 2 * i + 1);
        }
        if (de + 1 < linhas) {
            poeContador(de + 1);
        } else {
            envia([&] { literal(linhas); });
            poeContador(0);
        }
        byte(blr_end);
    }
};

// Hands the rows of the request's messages to fn. Each message goes
// straight into the batch, its slots as its rows; its count lands after
// them, where the next message's first row goes.
void entregaMensagens(soci::session &sessao, Firebird::IRequest *requisicao, const RequisicaoTabela &r,
                      const std::vector<ColunaTipada> &colunas, const std::function<void(const LinhaTipada &)> &fn)
{
    const auto mensagem = static_cast<unsigned>(r.mensagem());
    const std::size_t contagem = r.onde(r.linhas);
    EstadoObjetos estadoBusca;
    LeituraAntecipada::entrega(
        sessao, {r.tamanhoLinha, r.linhas, mensagem - contagem},
        [&](char *destino) -> std::size_t {
            requisicao->receive(estadoBusca.ptr(), 0, 0, mensagem, reinterpret_cast<unsigned char *>(destino));
            estadoBusca.verifica();
            const auto lidas = lido<std::int32_t>(destino + contagem);
            if (lidas < 0 || static_cast<unsigned>(lidas) > r.linhas)
                throw ErroBanco(QStringLiteral("Leitura de tabela: mensagem de %1 linhas.").arg(lidas));
            return static_cast<std::size_t>(lidas);
        },
        colunas, fn);
}

} // namespace

void Conexao::percorreTabela(const LeituraTabela &leitura, const std::function<void(const LinhaTipada &)> &fn)
{
    if (!leitura.filtro.isEmpty() && leitura.valores.empty())
        return;
    const NomesLeitura nomes = nomesDe(leitura);
    Objeto<Firebird::IRequest> requisicao;
    const auto le = [&](Firebird::IAttachment *conexao, Firebird::ITransaction *transacao) {
        ImagemLinha linha = descreveLinha(conexao, transacao, nomes);
        const RequisicaoTabela r(nomes, leitura.valores, linha);
        EstadoObjetos estado;
        requisicao.p = conexao->compileRequest(estado.ptr(), static_cast<unsigned>(r.blr.size()), r.blr.data());
        estado.verifica();
        if (nomes.filtro.empty())
            requisicao->start(estado.ptr(), transacao, 0);
        else
            requisicao->startAndSend(estado.ptr(), transacao, 0, 1, static_cast<unsigned>(r.entrada.size()),
                                     r.entrada.data());
        estado.verifica();
        entregaMensagens(sessao(), requisicao.p, r, linha.colunas, fn);
    };
    leituraTipada(le, [&] {
        // A request stopped before its end is unwound before it is freed.
        if (requisicao.p && !clienteEncerrado) {
            EstadoObjetos ignorado;
            requisicao->unwind(ignorado.ptr(), 0);
        }
        termina(requisicao, [](Firebird::IRequest *r, Firebird::CheckStatusWrapper *e) { r->free(e); });
    });
}

} // namespace qorva::db
