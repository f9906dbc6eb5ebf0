// Development tool: the rows the report engines store (the current-net-revenue
// and personnel-expenditure annexes, the trajectory of return to the limit and
// the stored files), of a suite folder's current and previous year's
// databases, each table ordered by every column it can be ordered by, so
// that two runs that stored the same rows print the same text. Text is
// printed quoted and whole; a blob as its size and digest, then its content
// line by line.

#include "BaseDados.h"
#include "LinhaDeComando.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QStringList>

using namespace qorva;
using linha::out;

namespace {

const QStringList kTabelas = {QStringLiteral("ANEXO_RREO_03"), QStringLiteral("ANEXO_RGF_01"),
                              QStringLiteral("ANEXO_RGF_01_TRAJETORIA"), QStringLiteral("XMLFORFILES")};

struct Coluna {
    QString nome;
    bool blob = false;
};

std::vector<Coluna> colunasDe(db::Conexao &db, const QString &tabela)
{
    std::vector<Coluna> colunas;
    // Field type 261 is a blob, which the server cannot order by.
    for (const db::Registro &r : db.consulta(db::Sql(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE "
                                                            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                                                            "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                                            "WHERE RF.RDB$RELATION_NAME = ? "
                                                            "ORDER BY RF.RDB$FIELD_POSITION"),
                                             {tabela})))
        colunas.push_back({r.texto(0), r.inteiro(1) == 261});
    return colunas;
}

void imprimeTabela(db::Conexao &db, const QString &base, const QString &tabela)
{
    const std::vector<Coluna> colunas = colunasDe(db, tabela);
    if (colunas.empty()) {
        out(QStringLiteral("== %1 %2: tabela ausente").arg(base, tabela));
        return;
    }
    QStringList nomes, ordem;
    for (const Coluna &c : colunas) {
        nomes << c.nome;
        if (!c.blob)
            ordem << c.nome;
    }
    // The names come from the database's own catalogue, never from the user.
    const std::vector<db::Registro> linhas =
        db.consulta(db::Sql(QStringLiteral("SELECT ") + nomes.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                         tabela + QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "))));
    out(QStringLiteral("== %1 %2: %3 linha(s)").arg(base, tabela).arg(linhas.size()));
    out(nomes.join(QLatin1Char('\t')));
    for (const db::Registro &r : linhas) {
        QStringList campos;
        std::vector<QByteArray> blobs;
        for (int i = 0; i < r.colunas(); ++i) {
            const auto *b = std::get_if<QByteArray>(&r.valor(i));
            if (!b) {
                campos << linha::mostra(r.valor(i));
                continue;
            }
            campos << QStringLiteral("<%1 bytes, sha1 %2>")
                          .arg(b->size())
                          .arg(QString::fromLatin1(QCryptographicHash::hash(*b, QCryptographicHash::Sha1).toHex()));
            blobs.push_back(*b);
        }
        out(campos.join(QLatin1Char('\t')));
        for (const QByteArray &b : blobs)
            for (const QString &l : QString::fromUtf8(b).split(QLatin1Char('\n')))
                out(QStringLiteral("\t| ") + l);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString home;
    const QString problema = linha::Opcoes().texto(QStringLiteral("--home"), &home).le(app.arguments().mid(1));
    if (!problema.isEmpty() || home.isEmpty())
        return linha::uso(problema.isEmpty() ? QStringLiteral("Informe --home.") : problema,
                          QStringLiteral("Uso: linhas_gravadas --home PASTA"));
    return linha::executa([&]() -> int {
        Tdm dm = linha::abreSuite(home);
        const int ano = dm.exercicio();
        for (const QString &t : kTabelas)
            imprimeTabela(dm.Conexao(), QString::number(ano), t);
        const int anoAnt = ano - 1;
        if (!Tdm::AbreConexaoAnoAnterior(anoAnt, QString())) {
            out(QStringLiteral("== %1: sem base").arg(anoAnt));
            return 0;
        }
        for (const QString &t : kTabelas)
            imprimeTabela(dm.ConexaoAnt(), QString::number(anoAnt), t);
        return 0;
    });
}
