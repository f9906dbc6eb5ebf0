#include "Conexao.h"

#include "ClienteFirebird.h"
#include "ColunaTipada.h"
#include "ErroBanco.h"
#include "LeituraAntecipada.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

// A whole table's typed rows read straight by the engine, through a request
// of its own language (Database::percorreTabela).

namespace qorva::db {

namespace {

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
    std::size_t mensagem() const { return tamanhoLinha * linhas + sizeof(std::int32_t); }
    std::size_t onde(unsigned slot) const { return tamanhoLinha * slot; }
};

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

// A name the program gives: letters, digits, "_" and "$", so that it goes
// into the request and the statement that describes the columns as it is.
std::string identificador(const QString &nome)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Z][A-Z0-9_$]{0,62}$"));
    if (!valido.match(nome).hasMatch())
        throw DbError(QStringLiteral("Nome inválido numa leitura de tabela: %1").arg(nome));
    return nome.toStdString();
}

} // namespace

void Database::percorreTabela(const LeituraTabela &leitura, const std::function<void(const LinhaTipada &)> &fn)
{
    if (!leitura.filtro.isEmpty() && leitura.valores.empty())
        return;
    const std::string tabela = identificador(leitura.tabela);
    const std::string ordem = leitura.ordem.isEmpty() ? std::string() : identificador(leitura.ordem);
    const std::string filtro = leitura.filtro.isEmpty() ? std::string() : identificador(leitura.filtro);
    std::vector<std::string> nomes;
    for (const QString &c : leitura.colunas)
        nomes.push_back(identificador(c));
    if (nomes.empty())
        throw DbError(QStringLiteral("Leitura de tabela sem colunas."));

    Objeto<Firebird::IRequest> requisicao;
    const auto le = [&](Firebird::IAttachment *conexao, Firebird::ITransaction *transacao) {
        EstadoObjetos estado;

        // The columns' types as a statement of the same columns describes
        // them, so that each comes as percorre would give it.
        std::string lista;
        for (const std::string &n : nomes)
            lista += (lista.empty() ? "" : ", ") + n;
        const std::string descricao = "select " + lista + " from " + tabela;
        Objeto<Firebird::IStatement> comando(conexao->prepare(
            estado.ptr(), transacao, static_cast<unsigned>(descricao.size()), descricao.c_str(), SQL_DIALECT_V6,
            Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        estado.verifica();
        Objeto<Firebird::IMessageMetadata> descrito(comando->getOutputMetadata(estado.ptr()));
        estado.verifica();

        // One row's image: its columns' descriptions in the message and where
        // each value and null flag lies.
        const unsigned n = static_cast<unsigned>(nomes.size());
        std::vector<ColunaTipada> colunas(n);
        std::vector<unsigned char> descricaoLinha;
        const auto descreve = [&](std::initializer_list<unsigned> bytes) {
            descricaoLinha.insert(descricaoLinha.end(), bytes.begin(), bytes.end());
        };
        Disposicao linha;
        for (unsigned i = 0; i < n; ++i) {
            ColunaTipada &c = colunas[i];
            c.nome = QString::fromStdString(nomes[i]);
            const unsigned tipo = descrito->getType(estado.ptr(), i);
            const unsigned tamanho = descrito->getLength(estado.ptr(), i);
            const int escala = descrito->getScale(estado.ptr(), i);
            const unsigned charset = descrito->getCharSet(estado.ptr(), i);
            estado.verifica();
            switch (tipo) {
            case SQL_TEXT:
            case SQL_VARYING:
                c.tipo = static_cast<short>(tipo);
                c.tamanho = tamanho;
                descreve({tipo == SQL_TEXT ? blr_text2 : blr_varying2, charset & 0xff, charset >> 8, tamanho & 0xff,
                          tamanho >> 8});
                c.dados = tipo == SQL_TEXT ? linha.alinha(1, tamanho) : linha.alinha(2, tamanho + 2);
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                c.tipo = SQL_INT64;
                c.escala = static_cast<short>(escala);
                descreve({blr_int64,
                          static_cast<unsigned>(static_cast<unsigned char>(static_cast<signed char>(escala)))});
                c.dados = linha.alinha(8, 8);
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                c.tipo = SQL_DOUBLE;
                descreve({blr_double});
                c.dados = linha.alinha(8, 8);
                break;
            case SQL_TYPE_DATE:
                c.tipo = SQL_TYPE_DATE;
                descreve({blr_sql_date});
                c.dados = linha.alinha(4, 4);
                break;
            case SQL_TIMESTAMP:
                c.tipo = SQL_TIMESTAMP;
                descreve({blr_timestamp});
                c.dados = linha.alinha(4, 8);
                break;
            default:
                throw DbError(QStringLiteral("Tipo de coluna não lido nesta leitura: %1").arg(c.nome));
            }
            descreve({blr_short, 0});
            c.indicador = linha.alinha(2, 2);
        }
        // The statement only described the columns.
        termina(comando, [](Firebird::IStatement *c, Firebird::CheckStatusWrapper *e) { c->free(e); });

        RequisicaoTabela r;
        r.tamanhoLinha = alinhada(linha.tamanho);
        // A text of no character set fills the slot up to the next one's start.
        const unsigned enchimento = static_cast<unsigned>(r.tamanhoLinha - linha.tamanho);
        if (enchimento > 0)
            descreve({blr_text, enchimento, 0});
        const unsigned camposLinha = 2 * n + (enchimento > 0 ? 1 : 0);
        // As many slots as keep the message, its fields and the request well
        // within the engine's limits.
        const std::size_t blrLinha = [&] {
            std::size_t b = 16;
            for (const std::string &nome : nomes)
                b += 10 + nome.size();
            return b;
        }();
        r.linhas = static_cast<unsigned>(
            std::max<std::size_t>(std::min({std::size_t(kLinhasPorMensagem), (32 * 1024) / r.tamanhoLinha,
                                            std::size_t(16000) / camposLinha, (48 * 1024) / blrLinha}),
                                  1));
        const unsigned campoContagem = r.linhas * camposLinha;

        r.byte(blr_version5);
        r.byte(blr_begin);
        r.byte(blr_message);
        r.byte(0);
        r.curto(campoContagem + 1);
        for (unsigned k = 0; k < r.linhas; ++k)
            r.blr.insert(r.blr.end(), descricaoLinha.begin(), descricaoLinha.end());
        r.byte(blr_long);
        r.byte(0);
        if (!filtro.empty()) {
            r.byte(blr_message);
            r.byte(1);
            r.curto(static_cast<unsigned>(leitura.valores.size()));
            for (qint64 v : leitura.valores) {
                r.byte(blr_int64);
                r.byte(0);
                const long long x = v;
                const std::size_t onde = r.entrada.size();
                r.entrada.resize(onde + sizeof x);
                std::memcpy(r.entrada.data() + onde, &x, sizeof x);
            }
            r.byte(blr_receive);
            r.byte(1);
        }
        r.byte(blr_begin);
        r.byte(blr_dcl_variable);
        r.curto(0);
        r.byte(blr_long);
        r.byte(0);
        const auto poeContador = [&](unsigned valor) {
            r.byte(blr_assignment);
            r.literal(valor);
            r.contador();
        };
        // The count of rows in the message, and the message sent.
        const auto envia = [&](const std::function<void()> &contagem) {
            r.byte(blr_send);
            r.byte(0);
            r.byte(blr_assignment);
            contagem();
            r.byte(blr_parameter);
            r.byte(0);
            r.curto(campoContagem);
        };
        poeContador(0);
        // for each row of the table [where ordem is not null] [and filtro is
        // one of the values] [in ordem's order]: the row into the slot the
        // counter names, and the message sent once its slots are full
        r.byte(blr_for);
        r.byte(blr_rse);
        r.byte(1);
        r.byte(blr_relation);
        r.nome(tabela);
        r.byte(0);
        if (!ordem.empty() || !filtro.empty())
            r.byte(blr_boolean);
        if (!ordem.empty() && !filtro.empty())
            r.byte(blr_and);
        if (!ordem.empty()) {
            r.byte(blr_not);
            r.byte(blr_missing);
            r.campo(ordem);
        }
        for (std::size_t k = 0; !filtro.empty() && k < leitura.valores.size(); ++k) {
            if (k + 1 < leitura.valores.size())
                r.byte(blr_or);
            r.byte(blr_eql);
            r.campo(filtro);
            r.byte(blr_parameter);
            r.byte(1);
            r.curto(static_cast<unsigned>(k));
        }
        if (!ordem.empty()) {
            r.byte(blr_sort);
            r.byte(1);
            r.byte(blr_ascending);
            r.campo(ordem);
        }
        r.byte(blr_end);
        // The slot found by halving the counter's range: log2(linhas) tests a row.
        const std::function<void(unsigned, unsigned)> vagas = [&](unsigned de, unsigned ate) {
            if (ate - de > 1) {
                const unsigned meio = (de + ate) / 2;
                r.byte(blr_if);
                r.byte(blr_lss);
                r.contador();
                r.literal(meio);
                vagas(de, meio);
                vagas(meio, ate);
                return;
            }
            r.byte(blr_begin);
            for (unsigned i = 0; i < n; ++i) {
                r.byte(blr_assignment);
                r.campo(nomes[i]);
                r.byte(blr_parameter2);
                r.byte(0);
                r.curto(de * camposLinha + 2 * i);
                r.curto(de * camposLinha + 2 * i + 1);
            }
            if (de + 1 < r.linhas) {
                poeContador(de + 1);
            } else {
                envia([&] { r.literal(r.linhas); });
                poeContador(0);
            }
            r.byte(blr_end);
        };
        vagas(0, r.linhas);
        // and at the end the rows of the last slots filled, none when the
        // last message was full
        envia([&] { r.contador(); });
        r.byte(blr_end);
        r.byte(blr_end);
        r.byte(blr_eoc);

        requisicao.p = conexao->compileRequest(estado.ptr(), static_cast<unsigned>(r.blr.size()),
                                                         r.blr.data());
        estado.verifica();
        if (filtro.empty())
            requisicao->start(estado.ptr(), transacao, 0);
        else
            requisicao->startAndSend(estado.ptr(), transacao, 0, 1, static_cast<unsigned>(r.entrada.size()),
                                     r.entrada.data());
        estado.verifica();
        const auto mensagem = static_cast<unsigned>(r.mensagem());
        const std::size_t contagem = r.onde(r.linhas);
        EstadoObjetos estadoBusca;
        // Each message straight into the batch, its slots as its rows; its
        // count lands after them, where the next message's first row goes.
        LeituraAntecipada::entrega(
            session(),             {r.tamanhoLinha, r.linhas, mensagem - contagem},
            [&](char *destino) -> std::size_t {
                requisicao->receive(estadoBusca.ptr(), 0, 0, mensagem, reinterpret_cast<unsigned char *>(destino));
                estadoBusca.verifica();
                const auto lidas = lido<std::int32_t>(destino + contagem);
                if (lidas < 0 || static_cast<unsigned>(lidas) > r.linhas)
                    throw DbError(QStringLiteral("Leitura de tabela: mensagem de %1 linhas.").arg(lidas));
                return static_cast<std::size_t>(lidas);
            },
            colunas, fn);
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
