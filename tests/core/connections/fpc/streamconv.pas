{ Converts a component stream between its compact and its text form with Free Pascal's own
  Classes unit, as an independent check of the connection list's stream code.
    fpc_streamconv b2t <compact file> <text file>
    fpc_streamconv t2b <text file> <compact file>
  Exit code 0 on success, 1 with the error text on stderr on a conversion error, 2 on bad use. }
program streamconv;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils;

var
  Source, Target: TFileStream;
begin
  if (ParamCount <> 3) or ((ParamStr(1) <> 'b2t') and (ParamStr(1) <> 't2b')) then
  begin
    WriteLn(StdErr, 'usage: fpc_streamconv b2t|t2b <input> <output>');
    Halt(2);
  end;
  try
    Source := TFileStream.Create(ParamStr(2), fmOpenRead or fmShareDenyNone);
    try
      Target := TFileStream.Create(ParamStr(3), fmCreate);
      try
        if ParamStr(1) = 'b2t' then
          ObjectBinaryToText(Source, Target)
        else
          ObjectTextToBinary(Source, Target);
      finally
        Target.Free;
      end;
    finally
      Source.Free;
    end;
  except
    on E: Exception do
    begin
      WriteLn(StdErr, E.ClassName, ': ', E.Message);
      Halt(1);
    end;
  end;
end.
