if(ans==0){
  if(parent.score.tf==0){
    document.write("<B><FONT SIZE='6' COLOR='#FF0000'>×</B>　不正解　</FONT>正解は　<FONT COLOR='#FF0000'>",parent.score.t_ans,"</FONT><BR><BR>");
  }else if(parent.score.tf==1){
    document.write("<B><FONT SIZE='6' COLOR='#0000FF'>○</B>　正解</FONT><BR><BR>");
  }
}else if(ans==1){
  if(parent.score.tf==0){
    document.write("<B><FONT SIZE='6' COLOR='#FF0000'>×</B>　不正解</FONT><BR><BR>");
  }else if(parent.score.tf==1){
    document.write("<B><FONT SIZE='6' COLOR='#0000FF'>○</B>　正解</FONT><BR><BR>");
  }
}
